// radplay's live host: the terminal's keys are read while the clock waits, paused or not.
#pragma once

#include <string>

#include "hosts/live/terminal.h"
#include "hosts/real_time_host.h"

namespace radplay {

class LiveHost final : public pc::RealTimeHost {
 public:
  explicit LiveHost(Terminal& terminal) : terminal_(terminal) {}
  // Reads the keys; true once play should stop.
  bool Keys();
  void Show(const std::string& line);

 private:
  void TakeEvents() override { Keys(); }

  Terminal& terminal_;
  std::string last_line_;
  bool stop_ = false;
};

}  // namespace radplay
