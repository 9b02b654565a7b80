#include "pc/hosts/real_time_host.h"

#include <thread>

#include "os/stop_signals.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr auto kLongestSleep = std::chrono::milliseconds(2);

}  // namespace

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

void RealTimeHost::RetraceCaught(Machine& m, std::uint64_t count) {
  for (const std::uint8_t code : pending_keys_) m.keyboard().Send(code);
  pending_keys_.clear();
  Session::RetraceCaught(m, count);
}

void RealTimeHost::OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                            std::uint8_t value) {
  Session::OplWrite(when, tick, reg, value);
  if (sound_ != nullptr && !stopped_) sound_->Push(when, reg, value);
}

void RealTimeHost::WaitUntil(std::uint64_t dot) {
  if (sound_ != nullptr && !stopped_) sound_->Reached(dot);
  // A stop signal ends the wait, paused or not: the run stops at the retrace that follows.
  while (!stopped_ && CaughtStopSignal() == 0 && wall_.Dot() < dot) {
    wall_.SleepTowards(dot, kLongestSleep);
    WhileWaiting();
  }
}

}  // namespace pc
