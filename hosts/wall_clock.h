// The wall clock in VGA dots, for hosts that run in real time. Where its time comes from is the
// backend's, one file each: the system's steady clock (steady_clock.cpp), or in the browser the
// sound being heard (browser/audio_clock.cpp), so that the pictures follow what is heard. Pausing
// is written once over either (wall_clock.cpp).
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

class WallClock {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()) {}
  // While paused the clock stands still.
  std::uint64_t Dot() const;
  std::chrono::steady_clock::time_point origin() const { return start_; }
  // Sleeps until the wall clock reaches `dot`, at most `longest` at a time so the caller can
  // keep up with its events.
  void SleepTowards(std::uint64_t dot, std::chrono::microseconds longest) const;
  void Pause();
  // Goes on from where it stood; returns how long it was paused.
  std::chrono::nanoseconds Resume();
  bool paused() const { return paused_; }

 private:
  // The time since the clock started, as the backend has it.
  std::chrono::nanoseconds Elapsed() const;

  std::chrono::steady_clock::time_point start_;
  bool paused_ = false;
  std::chrono::nanoseconds paused_at_{};  // what Elapsed gave when the pause began
  std::chrono::nanoseconds held_{};       // the pauses that have ended, in all
};

}  // namespace pc
