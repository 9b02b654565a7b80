#include "hosts/live/live_host.h"

#include "os/stop_signals.h"

namespace radplay {

bool LiveHost::Keys() {
  using Key = Terminal::Key;
  const Key key = terminal_.ReadKey();
  if (key == Key::kPause) {
    SetPaused(!paused());
    terminal_.ShowProgress(paused() ? last_line_ + "  [paused: Space or P goes on]" : last_line_);
  }
  if (key == Key::kStop || key == Key::kNext || os::CaughtStopSignal() != 0) {
    SetPaused(false);
    stop_ = true;
  }
  return stop_;
}

void LiveHost::Show(const std::string& line) {
  last_line_ = line;
  if (!paused()) terminal_.ShowProgress(line);
}

}  // namespace radplay
