/*
 * Turns key presses into changes of pause, volume, muting and position, and redraws the progress
 * line to match. Keys handles at most one key a call; order moves add up until TakeOrderSteps
 * collects them.
 */
#include "hosts/live/live_host.h"

#include <algorithm>
#include <cstdio>

#include "hosts/gain.h"
#include "os/stop_signals.h"
#include "pc/opl2/chip.h"

namespace radplay {
namespace {

constexpr int kVolumeStep = 20;  // tenths of a decibel a press of + or -

}  // namespace

bool LiveHost::Keys() {
  using Key = Terminal::Key;
  const Key key = terminal_.ReadKey();
  switch (key) {
    case Key::kPause:
      SetPaused(!paused());
      break;
    case Key::kLouder:
    case Key::kQuieter:
      // At 50 tenths, a louder press gives 60, the limit, not 70.
      volume_tenths_ =
          std::clamp(volume_tenths_ + (key == Key::kLouder ? kVolumeStep : -kVolumeStep),
                     pc::kQuietestTenthsOfDb, pc::kLoudestTenthsOfDb);
      SetVolume(volume_tenths_);
      break;
    case Key::kMute:
      // The channel is the one ReadKey has just noted, counted from 0: key 3 toggles channel 2.
      SetMuted(terminal_.muted_channel(), !muted(terminal_.muted_channel()));
      break;
    case Key::kOrderBack:
    case Key::kOrderForward:
      order_steps_ += key == Key::kOrderForward ? 1 : -1;
      break;
    case Key::kNone:
    case Key::kStop:
    case Key::kNext:
      break;
  }
  // Show draws nothing while paused, so a changed setting is drawn here from the last line.
  if (key != Key::kNone && key != Key::kOrderBack && key != Key::kOrderForward)
    terminal_.ShowProgress(WithSettings(last_line_));
  // The signal is checked even when no key came. `stop_` is never cleared, so later calls keep
  // returning true.
  if (key == Key::kStop || key == Key::kNext || os::CaughtStopSignal() != 0) {
    SetPaused(false);
    stop_ = true;
  }
  return stop_;
}

int LiveHost::TakeOrderSteps() {
  const int steps = order_steps_;
  // Cleared so that each step is handed out once.
  order_steps_ = 0;
  return steps;
}

void LiveHost::Show(const std::string& line) {
  last_line_ = line;
  if (!paused()) terminal_.ShowProgress(WithSettings(line));
}

std::string LiveHost::WithSettings(const std::string& line) const {
  std::string shown = line;
  char volume[32];
  std::snprintf(volume, sizeof volume, "  volume %+.1f dB", volume_tenths_ / 10.0);
  shown += volume;
  std::string muted_channels;
  for (int channel = 0; channel < pc::opl2::kChannels; ++channel)
    if (muted(channel)) muted_channels += ' ' + std::to_string(channel + 1);
  if (!muted_channels.empty()) shown += "  muted" + muted_channels;
  if (paused()) shown += "  [paused: Space or P goes on]";
  return shown;
}

}  // namespace radplay
