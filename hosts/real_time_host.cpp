#include "hosts/real_time_host.h"

#include <algorithm>
#include <thread>

#include "os/stop_signals.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr auto kLongestSleep = std::chrono::milliseconds(2);

}  // namespace

bool RealTimeHost::Open(const RunOptions& options, std::string& error) {
  keys_.Open(options.keys, options.escape_at);
  return recording_.Open(options, error);
}

void RealTimeHost::StartClock(bool mute, int volume_tenths, std::string& warning) {
  if (!mute) sound_ = OpenSoundDevice(volume_tenths, warning);
  wall_ = WallClock();  // just after the sound device started
  if (sound_ != nullptr) sound_->StartClock(wall_.origin());
}

void RealTimeHost::Drain() {
  // The latency plus a device buffer or two.
  if (sound_ != nullptr && !stopped_) std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

std::string RealTimeHost::SoundProblems() const {
  return sound_ != nullptr && !stopped_ ? sound_->Problems() : "";
}

void RealTimeHost::SetPaused(bool paused) {
  if (paused == wall_.paused()) return;
  if (paused) {
    wall_.Pause();
    if (sound_ != nullptr) sound_->Pause();
  } else {
    const auto gap = wall_.Resume();
    if (sound_ != nullptr) sound_->Resume(gap);
  }
}

void RealTimeHost::Stop() {
  stopped_ = true;
  if (sound_ != nullptr) sound_->Silence();
}

// Everything a retrace start brings, in order: the person's input, the codes their keys made
// since the last retrace (sent before the script's, as a person presses them first), the
// script's keys and the recorders, and the frame shown. A run that has stopped (a closed window,
// a stop signal, a failed output) records nothing more and gets Escape until the intro has seen
// it, so the rest of it goes by at once.
void RealTimeHost::RetraceCaught(Machine& m, std::uint64_t count) {
  TakeEvents();
  for (const std::uint8_t code : pending_keys_) m.keyboard().Send(code);
  pending_keys_.clear();
  if (!recording_.CheckStop(m)) {
    keys_.AtRetrace(count, m.keyboard());
    recording_.Retrace(m, count);
  }
  if (stopped_) return RunKeys::EndRun(m.keyboard());
  Show(m, count);
}

void RealTimeHost::KeyboardRead(Machine&, std::uint8_t code) {
  recording_.KeyboardRead(code);
}

namespace {

// B0h-B8h hold each channel's key-on bit, and so whether it sounds.
constexpr std::uint8_t kKeyOnRegister = 0xB0;
constexpr std::uint8_t kKeyOn = 0x20;

}  // namespace

void RealTimeHost::OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                            std::uint8_t value) {
  recording_.OplWrite(when, tick, reg, value);
  last_write_ = when;
  if (reg >= kKeyOnRegister && reg < kKeyOnRegister + key_on_.size()) {
    const int channel = reg - kKeyOnRegister;
    key_on_[static_cast<std::size_t>(channel)] = value;
    if (muted(channel)) value &= static_cast<std::uint8_t>(~kKeyOn);
  }
  if (sound_ != nullptr && !stopped_) sound_->Push(when, reg, value);
}

void RealTimeHost::SetVolume(int volume_tenths) {
  if (sound_ != nullptr) sound_->SetVolume(volume_tenths);
}

// The channel's key-on register written again at once (no earlier than the music's last
// write, so the writes stay in order): a muted note is let go, a note heard again struck.
void RealTimeHost::SetMuted(int channel, bool muted) {
  if (channel < 0 || channel >= static_cast<int>(key_on_.size())) return;
  const auto bit = static_cast<std::uint16_t>(1u << channel);
  muted_ = static_cast<std::uint16_t>(muted ? muted_ | bit : muted_ & ~bit);
  std::uint8_t value = key_on_[static_cast<std::size_t>(channel)];
  if (muted) value &= static_cast<std::uint8_t>(~kKeyOn);
  const Instant now = std::max(last_write_, DotInstant(wall_.Dot()));
  if (sound_ != nullptr && !stopped_)
    sound_->Push(now, static_cast<std::uint8_t>(kKeyOnRegister + channel), value);
}

void RealTimeHost::ConsoleWrite(std::string_view utf8) {
  recording_.ConsoleWrite(utf8);
  KeepConsole(utf8);
}

void RealTimeHost::WaitUntil(std::uint64_t dot) {
  if (sound_ != nullptr && !stopped_) sound_->Reached(dot);
  // A stop signal ends the wait, paused or not: the run stops at the retrace that follows.
  while (!stopped_ && os::CaughtStopSignal() == 0 && wall_.Dot() < dot) {
    wall_.SleepTowards(dot, kLongestSleep);
    TakeEvents();
  }
}

std::uint64_t RealTimeHost::WallDot() {
  return stopped_ ? 0 : Paced(wall_.Dot());
}

}  // namespace pc
