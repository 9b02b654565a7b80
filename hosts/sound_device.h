// The sound path of a real-time host: it renders the chip from the register writes the main
// flow stamps and hands over, a fixed latency behind the virtual clock, and counts the times it
// could not keep up.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "hosts/gain.h"
#include "pc/clock.h"

namespace pc {

class SoundDevice {
 public:
  // `volume_tenths`: the gain in tenths of a decibel (see Gain).
  explicit SoundDevice(int volume_tenths) : gain_(volume_tenths) {}
  virtual ~SoundDevice() = default;

  // Virtual time 0 is the wall-clock instant `origin`: sample s plays the latency after the
  // virtual clock has passed it.
  virtual void StartClock(std::chrono::steady_clock::time_point origin) = 0;
  // Main flow: hand over a register write.
  virtual void Push(const Instant& when, std::uint8_t reg, std::uint8_t value) = 0;
  // From now on the device plays silence (the run goes on at full speed).
  virtual void Silence() = 0;
  // The virtual clock is moving on to `dot`. A device that renders on the main flow renders up to
  // shortly before it; one with its own thread needs nothing.
  virtual void Reached(std::uint64_t /*dot*/) {}
  // Stops rendering and playing, and goes on later with the virtual clock moved on by the pause.
  // A device without a pause of its own (the browser's) plays on.
  virtual void Pause() {}
  virtual void Resume(std::chrono::nanoseconds /*paused_for*/) {}
  // The volume from now on, in tenths of a decibel.
  void SetVolume(int volume_tenths) { gain_.Set(volume_tenths); }
  // Samples rendered for the device so far.
  std::uint64_t rendered() const { return scaled_.load(std::memory_order_relaxed); }

  // Times the device had nothing to play when it asked for more.
  std::uint64_t late_callbacks() const { return late_callbacks_.load(std::memory_order_relaxed); }
  // Writes that reached the synthesis after their sample had been played.
  std::uint64_t late_writes() const { return late_writes_.load(std::memory_order_relaxed); }
  // What a listener heard go wrong, one line: breaks, notes started late, clipping; empty when
  // nothing audible did.
  std::string Problems() const;
  // Lateness below this is not heard: about 2 ms, in chip samples.
  static constexpr std::uint64_t kAudibleLateness = 100;

 protected:
  void CountLateCallback() { late_callbacks_.fetch_add(1, std::memory_order_relaxed); }
  // A write that came `by` samples after its own.
  void CountLateWrite(std::uint64_t by);
  // The device's samples, scaled to the volume as they leave.
  void Scale(std::int16_t* samples, std::size_t count);

 private:
  std::atomic<std::uint64_t> late_callbacks_{0};
  std::atomic<std::uint64_t> late_writes_{0};
  std::atomic<std::uint64_t> audibly_late_writes_{0};
  std::atomic<std::uint64_t> latest_by_{0};  // samples the latest of those came after its own
  std::atomic<std::uint64_t> scaled_{0};
  Gain gain_;
};

// Opens this build's sound device and starts it; nullptr, with a warning saying why, when there
// is none.
std::unique_ptr<SoundDevice> OpenSoundDevice(int volume_tenths, std::string& warning);

}  // namespace pc
