#include "hosts/record/png_frames.h"

#include <algorithm>
#include <span>

#include "hosts/record/png.h"

namespace pc {
namespace {

// Compressing a frame takes far longer than making one, so a few workers keep up with the run;
// each has two frames' slots, so that none waits while the oldest is written.
constexpr unsigned kMostWorkers = 8;
constexpr std::size_t kSlotsPerWorker = 2;

unsigned WorkerCount() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
}

}  // namespace

PngFrames::PngFrames() {
  const unsigned n = WorkerCount();
  slots_.resize(n * kSlotsPerWorker);
  for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

PngFrames::~PngFrames() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void PngFrames::Work() {
  PngEncoder encoder;
  std::unique_lock lock(mutex_);
  while (true) {
    Slot* next = nullptr;
    work_.wait(lock, [&] {
      for (std::size_t k = 0; k < queued_ && next == nullptr; ++k) {
        Slot& s = slots_[(oldest_ + k) % slots_.size()];
        if (!s.taken) next = &s;
      }
      return ending_ || next != nullptr;
    });
    if (ending_) return;
    next->taken = true;
    lock.unlock();
    const auto file = encoder.Encode(next->pixels.data(), kScreenWidth, kScreenHeight, next->dac);
    lock.lock();
    next->file.assign(file.begin(), file.end());
    next->done = true;
    done_.notify_all();
  }
}

bool PngFrames::Add(const std::string& path, const FrameBuffer& screen,
                    const std::array<std::uint8_t, 768>& dac, std::string& error) {
  std::unique_lock lock(mutex_);
  // Room for one more: the oldest written first when every slot is taken.
  bool written = WriteDone(lock, slots_.size() - 1, error);
  Slot& s = slots_[(oldest_ + queued_) % slots_.size()];
  s.path = path;
  s.pixels = screen;
  s.dac = dac;
  s.taken = s.done = false;
  ++queued_;
  work_.notify_one();
  // The first frame is written before the run goes on, so that a folder that takes no files
  // stops it there; a later failure shows within a few frames.
  const std::size_t keep = first_ ? 0 : slots_.size();
  first_ = false;
  std::string later;
  if (!WriteDone(lock, keep, later) && written) {
    error = later;
    written = false;
  }
  return written;
}

bool PngFrames::Finish(std::string& error) {
  std::unique_lock lock(mutex_);
  return WriteDone(lock, 0, error);
}

bool PngFrames::WriteDone(std::unique_lock<std::mutex>& lock, std::size_t keep,
                          std::string& error) {
  bool written = true;
  while (queued_ > 0) {
    if (queued_ > keep) done_.wait(lock, [this] { return Oldest().done; });
    if (!Oldest().done) break;
    Slot& s = Oldest();
    lock.unlock();  // a slot done is the writer's alone
    std::string failure;
    if (!WriteEncodedPng(s.path, s.file, failure) && written) {
      error = failure;
      written = false;
    }
    lock.lock();
    oldest_ = (oldest_ + 1) % slots_.size();
    --queued_;
  }
  return written;
}

}  // namespace pc
