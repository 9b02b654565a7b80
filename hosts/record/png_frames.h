// The frames of --png-dir: each is compressed on one of a few worker threads while the run goes
// on, and the files are written in the order the frames came, by the thread that hands them in.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/pc_ports.h"

namespace pc {

class PngFrames {
 public:
  PngFrames();
  ~PngFrames();
  PngFrames(const PngFrames&) = delete;
  PngFrames& operator=(const PngFrames&) = delete;

  // Takes a copy of the frame for `path`, then writes every frame finished before it in turn
  // (the first frame, before returning); with every slot taken it first waits for the oldest.
  // False with the message when a file could not be written.
  bool Add(const std::string& path, const FrameBuffer& screen,
           const std::array<std::uint8_t, 768>& dac, std::string& error);
  // Waits for every frame and writes the rest; false with the first file that failed.
  bool Finish(std::string& error);

 private:
  // Made once: the slots' buffers are reused frame after frame.
  struct Slot {
    std::string path;
    FrameBuffer pixels{};
    std::array<std::uint8_t, 768> dac{};
    std::vector<std::uint8_t> file;
    bool taken = false;  // a worker compresses it
    bool done = false;
  };

  void Work();
  Slot& Oldest() { return slots_[oldest_]; }
  // Writes the oldest frames, waiting for each until at most `keep` are queued, then those
  // already done. Called with `lock` held.
  bool WriteDone(std::unique_lock<std::mutex>& lock, std::size_t keep, std::string& error);

  std::mutex mutex_;
  std::condition_variable work_;  // a frame to compress, or the end
  std::condition_variable done_;  // a frame compressed
  std::vector<Slot> slots_;       // a ring: `queued_` frames from `oldest_` on
  std::size_t oldest_ = 0;
  std::size_t queued_ = 0;
  bool first_ = true;
  bool ending_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace pc
