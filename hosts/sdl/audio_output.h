// The SDL sound device: an audio thread renders the chip from the register writes the main flow
// stamps and queues, a fixed latency behind the virtual clock so that each write is there
// before its sample is due.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "hosts/sound_device.h"
#include "os/spsc_queue.h"
#include "pc/clock.h"
#include "pc/opl2/stream.h"

namespace pc {

class AudioOutput : public SoundDevice {
 public:
  // About 50 ms, in chip samples.
  static constexpr std::uint64_t kLatencySamples = 2'486;
  static constexpr std::uint64_t kSampleRate = 49'716;  // what SDL is asked for
  // Running ahead of the clock by up to about 5 ms is jitter, not drift.
  static constexpr std::int64_t kDriftAllowance = 256;

  explicit AudioOutput(int volume_tenths) : SoundDevice(volume_tenths) {}
  ~AudioOutput() override;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the device at the chip's own rate (SDL converts) and starts it. False, with a
  // message, when there is no device.
  bool Open(std::string& warning);
  void StartClock(std::chrono::steady_clock::time_point origin) override;
  // Queues the write for the audio thread.
  void Push(const Instant& when, std::uint8_t reg, std::uint8_t value) override;
  // Hands on the writes that waited for room in the queue.
  void Reached(std::uint64_t dot) override;
  void Silence() override { silenced_.store(true, std::memory_order_relaxed); }
  void Pause() override;
  void Resume(std::chrono::nanoseconds paused_for) override;

  // SDL's callback, on the audio thread: the next `bytes` of sound.
  static void Callback(void* self, Uint8* stream, int bytes);

 private:
  void HandOn();
  void Fill(std::int16_t* out, std::size_t n);
  void NoteTiming(std::size_t n);
  std::int64_t SamplesAhead() const;

  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
  // Single producer (the main flow), single consumer (the audio thread): no lock needed.
  os::SpscQueue<opl2::StampedWrite, 1 << 16> queue_;
  // Main flow only: the writes the queue had no room for, oldest first. Held back rather than
  // dropped: a lost key-off leaves a note sounding. They reach the audio thread late, and
  // are counted so when it plays them.
  std::deque<opl2::StampedWrite> waiting_;
  opl2::StreamSynth synth_;  // touched by the audio thread only, once the device runs
  // Set once by the main flow before the first write; read by the audio thread.
  std::atomic<std::int64_t> origin_ns_{0};
  std::atomic<bool> silenced_{false};
  // Audio thread only: when the device will have played everything handed over so far.
  std::chrono::steady_clock::time_point backlog_end_{};
};

}  // namespace pc
