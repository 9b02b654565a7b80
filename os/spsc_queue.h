// Lock-free ring for one producer thread and one consumer thread, fixed capacity N.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace os {

template <class T, std::size_t N>
class SpscQueue {
  static_assert(N > 0 && (N & (N - 1)) == 0, "capacity must be a power of two");

 public:
  // Producer side. False when the ring is full.
  bool TryPush(const T& value) {
    // Only this thread writes tail_, so its own last value needs no ordering.
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    // Acquire pairs with Pop's release: the consumer has finished reading a slot before the
    // producer sees it free and overwrites it.
    if (tail - head_.load(std::memory_order_acquire) == N) return false;
    slots_[tail & (N - 1)] = value;
    // Release publishes the slot's contents before the consumer can see the new tail.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side: the oldest element, or nullptr when empty. Valid until Pop().
  const T* Front() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    // Acquire pairs with TryPush's release: the slot's contents are visible once tail is.
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[head & (N - 1)];
  }

  // Consumer side: drops the element Front() returned.
  void Pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    // Release: the read of the slot happens before the producer may reuse it.
    head_.store(head + 1, std::memory_order_release);
  }

 private:
  // Indices count pushes and pops and wrap on purpose; only their difference is used.
  // Each sits on its own cache line so the two threads do not share one.
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
  alignas(64) std::array<T, N> slots_{};
};

}  // namespace os
