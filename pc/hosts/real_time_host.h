// What every real-time host does: the virtual clock at the pace of the wall clock, the register
// writes handed to the sound device, and the device's lateness reported at the end. Used as it
// is to play sound alone; the window host adds the screen and the keyboard.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/hosts/session.h"
#include "pc/hosts/sound_device.h"
#include "pc/hosts/wall_clock.h"

namespace pc {

class RealTimeHost : public Session {
 public:
  // Starts the clock: virtual time 0 is now. Unless `mute`, the sound device is opened first, at
  // `volume_tenths` of a decibel; when there is none, `warning` says why and the clock runs in
  // real time all the same.
  void StartClock(bool mute, int volume_tenths, std::string& warning);
  // Waits until the device has played what was handed over, so nothing is cut off at the end.
  void Drain();
  // Pausing stops the virtual clock and the sound together; the clock goes on from where it stood.
  void SetPaused(bool paused);
  bool paused() const { return wall_.paused(); }
  // A line on how the sound kept up, when it did not and the run was not cut short.
  std::string SoundProblems() const;
  // After a run that ended as it should: shows what the program printed where the host can
  // (the window does, until a key, a close or a while has passed). Nothing by default.
  virtual void ShowConsole() {}

  // At a retrace start: the codes the person's keys made since the last one reach the PC's
  // keyboard, then the session's own.
  void RetraceCaught(Machine& m, std::uint64_t count) override;
  void OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                std::uint8_t value) override;
  void WaitUntil(std::uint64_t dot) override;
  std::uint64_t WallDot() override { return stopped_ ? 0 : wall_.Dot(); }

 protected:
  // Called while waiting for the wall clock, at least every couple of milliseconds.
  virtual void WhileWaiting() {}
  // The person ended the run: from now on the clock runs at full speed and the sound is silent.
  void Stop();
  bool stopped() const { return stopped_; }
  void Stopping() override { Stop(); }
  // Closes the sound device before its host's own devices go.
  void CloseSound() { sound_.reset(); }
  // A code from the person's keyboard, for the next retrace start.
  void PressKey(std::uint8_t code) { pending_keys_.push_back(code); }

 private:
  WallClock wall_;
  std::unique_ptr<SoundDevice> sound_;
  bool stopped_ = false;
  std::vector<std::uint8_t> pending_keys_;  // codes waiting for the next retrace start
};

}  // namespace pc
