#include "hosts/record/frame_queue.h"

#include <algorithm>
#include <utility>

namespace pc {
namespace {

// How many items may wait: a few seconds of frames, whose screens are small, but no more than
// ffmpeg gets through soon after a stop; only the first few are made ahead, since a made frame
// is large.
constexpr std::size_t kMostItems = 256;
constexpr std::size_t kMadeAhead = 16;

}  // namespace

int FrameQueue::Makers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores / 4, 1u, 4u));
}

FrameQueue::FrameQueue(Sink& sink, int width, int height, int makers) : sink_(sink) {
  for (int i = 0; i < makers; ++i)
    makers_.push_back(std::make_unique<VideoFrameMaker>(width, height));
  for (int i = 0; i < makers; ++i) threads_.emplace_back(&FrameQueue::Make, this, i);
  threads_.emplace_back(&FrameQueue::Write, this);
}

FrameQueue::~FrameQueue() {
  {
    std::lock_guard lock(mutex_);
    dropped_ = true;
  }
  Stop();
}

void FrameQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

bool FrameQueue::Push(std::unique_ptr<Item> item) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || items_.size() < kMostItems; });
  if (failed_) return false;
  items_.push_back(std::move(item));
  lock.unlock();
  changed_.notify_all();
  return true;
}

std::unique_ptr<FrameQueue::Item> FrameQueue::Spare() {
  std::lock_guard lock(mutex_);
  if (spare_.empty()) return std::make_unique<Item>();
  std::unique_ptr<Item> item = std::move(spare_.back());
  spare_.pop_back();
  return item;
}

bool FrameQueue::PushFrame(std::span<const std::uint8_t, kScreenBytes> screen,
                           const std::array<std::uint8_t, 768>& dac) {
  auto item = Spare();
  item->state = State::kWaiting;
  item->screen.assign(screen.begin(), screen.end());
  item->dac = dac;
  return Push(std::move(item));
}

bool FrameQueue::PushSound(const std::int16_t* samples, std::size_t count) {
  if (count == 0) return !failed();
  auto item = Spare();
  item->state = State::kSound;
  item->samples.assign(samples, samples + count);
  return Push(std::move(item));
}

bool FrameQueue::Drain() {
  Stop();
  return !failed();
}

bool FrameQueue::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

// Each maker takes the first frame near the front that nobody is making.
void FrameQueue::Make(int maker) {
  std::unique_lock lock(mutex_);
  while (true) {
    Item* job = nullptr;
    changed_.wait(lock, [&] {
      if (dropped_ || failed_) return true;
      bool waiting = false;  // anywhere in the queue
      for (std::size_t i = 0; i < items_.size() && job == nullptr; ++i) {
        waiting = waiting || items_[i]->state == State::kWaiting;
        if (i < kMadeAhead && items_[i]->state == State::kWaiting) job = items_[i].get();
      }
      return job != nullptr || (ending_ && !waiting);
    });
    if (job == nullptr) return;
    job->state = State::kMaking;
    lock.unlock();
    const auto yuv = makers_[maker]->Make(
        std::span<const std::uint8_t, kScreenBytes>(job->screen.data(), kScreenBytes), job->dac);
    job->yuv.assign(yuv.begin(), yuv.end());
    lock.lock();
    job->state = State::kMade;
    changed_.notify_all();
  }
}

// Hands on the front item once it is ready, outside the lock: the sink may wait on the encoder.
void FrameQueue::Write() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] {
      if (dropped_ || failed_) return true;
      if (items_.empty()) return ending_;
      const State s = items_.front()->state;
      return s == State::kSound || s == State::kMade;
    });
    if (dropped_ || failed_ || items_.empty()) return;
    std::unique_ptr<Item> item = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    changed_.notify_all();
    const bool ok =
        item->state == State::kSound ? sink_.Sound(item->samples) : sink_.Frame(item->yuv);
    lock.lock();
    spare_.push_back(std::move(item));
    if (!ok) {
      failed_ = true;
      changed_.notify_all();
    }
  }
}

}  // namespace pc
