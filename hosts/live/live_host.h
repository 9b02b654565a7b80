// radplay's live host: the terminal's keys are read while the clock waits, paused or not.
#pragma once

#include <string>

#include "hosts/live/terminal.h"
#include "hosts/real_time_host.h"

namespace radplay {

class LiveHost final : public pc::RealTimeHost {
 public:
  // `volume_tenths`: the volume play starts at, which + and - change.
  LiveHost(Terminal& terminal, int volume_tenths)
      : terminal_(terminal), volume_tenths_(volume_tenths) {}
  // Reads the keys; true once play should stop.
  bool Keys();
  // The entries of the order list the person has asked to move by since the last call (the
  // arrows: -1 back, +1 on), for the player to take between ticks.
  int TakeOrderSteps();
  void Show(const std::string& line);

 private:
  void TakeEvents() override { Keys(); }
  // The line, with the volume and the muted channels when they are not as play began.
  std::string WithSettings(const std::string& line) const;

  Terminal& terminal_;
  std::string last_line_;
  bool stop_ = false;
  int volume_tenths_;
  int order_steps_ = 0;
};

}  // namespace radplay
