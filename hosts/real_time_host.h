// The host of every run in real time: the window's, the page's and radplay's live sound. What
// runs at a retrace start, and how the virtual clock keeps pace with the wall clock, is written
// here once; a backend adds only its own part through the hooks below (its events, showing the
// frame, its console), each overridden once, by the backend.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/record/recording.h"
#include "hosts/run_keys.h"
#include "hosts/run_options.h"
#include "hosts/sound_device.h"
#include "hosts/wall_clock.h"
#include "pc/host.h"
#include "pc/opl2/chip.h"

namespace pc {

class RealTimeHost : public Host {
 public:
  // A recording that stops early (a stop signal, a failed output) stops the run with it, whoever
  // asked whether it had (the retrace start, or radplay between ticks).
  RealTimeHost() : recording_([this] { Stop(); }) {}
  RealTimeHost(const RealTimeHost&) = delete;
  RealTimeHost& operator=(const RealTimeHost&) = delete;

  // The run's keys, and its outputs opened; false with a message when one cannot be opened.
  bool Open(const RunOptions& options, std::string& error);
  Recording& recording() { return recording_; }
  // Starts the clock: virtual time 0 is now. Unless `mute`, the sound device is opened first, at
  // `volume_tenths` of a decibel; when there is none, `warning` says why and the clock runs in
  // real time all the same.
  void StartClock(bool mute, int volume_tenths, std::string& warning);
  // Waits until the device has played what was handed over, so nothing is cut off at the end.
  void Drain();
  // Pausing stops the virtual clock and the sound together; the clock goes on from where it stood.
  // For the window's and the terminal's keys: the page pauses its own clock, at the source.
  void SetPaused(bool paused);
  bool paused() const { return wall_.paused(); }
  // The listener's own changes to what the speakers play (radplay's keys): the volume in tenths
  // of a decibel, and channels 0-8 muted or heard again at once. The recordings keep the sound
  // as the music wrote it.
  void SetVolume(int volume_tenths);
  void SetMuted(int channel, bool muted);
  bool muted(int channel) const { return (muted_ >> channel & 1) != 0; }
  // A line on how the sound kept up, when it did not and the run was not cut short.
  std::string SoundProblems() const;
  // After a run that ended as it should: shows what the program printed where the host can
  // (the window does, until a key, a close or a while has passed). Nothing by default.
  virtual void ShowConsole() {}

  void RetraceCaught(Machine& m, std::uint64_t count) final;
  void KeyboardRead(Machine& m, std::uint8_t code) final;
  void OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                std::uint8_t value) final;
  void ConsoleWrite(std::string_view utf8) final;
  void WaitUntil(std::uint64_t dot) final;
  std::uint64_t WallDot() final;

 protected:
  // The backend's part. The person's input (the window's events, the terminal's keys): at each
  // retrace start and, at least every couple of milliseconds, while waiting for the wall clock.
  virtual void TakeEvents() {}
  // The frame at the start of retrace `count`, for the person to see.
  virtual void Show(const Machine& /*m*/, std::uint64_t /*count*/) {}
  // The program's text, besides standard output.
  virtual void KeepConsole(std::string_view /*utf8*/) {}
  // The dot the flow may stand at when the wall clock stands at `wall`.
  virtual std::uint64_t Paced(std::uint64_t wall) const { return wall; }

  // The person ended the run, or the recording stopped: from now on the clock runs at full speed
  // and the sound is silent.
  void Stop();
  bool stopped() const { return stopped_; }
  // Closes the sound device before its host's own devices go.
  void CloseSound() { sound_.reset(); }
  // A code from the person's keyboard, for the next retrace start.
  void PressKey(std::uint8_t code) { pending_keys_.push_back(code); }

 private:
  RunKeys keys_;
  Recording recording_;
  WallClock wall_;
  std::unique_ptr<SoundDevice> sound_;
  bool stopped_ = false;
  std::vector<std::uint8_t> pending_keys_;              // codes waiting for the next retrace start
  std::uint16_t muted_ = 0;                             // a bit a channel
  std::array<std::uint8_t, opl2::kChannels> key_on_{};  // each channel's last B0h write
  Instant last_write_{};
};

}  // namespace pc
