#include "music/analysis/pass.h"

#include "music/module.h"

namespace music {

PassTracker::PassTracker() : place_(65'536, 0), started_after_(65'536, 0) {
  place_[0] = 1;
  started_after_[0] = 1;
}

bool PassTracker::OrderAdvanced(const Player& player) const {
  if (speed_counter_before_ != 0 || !player.Playing) return false;
  return line_before_ == kLines - 1 || player.SpeedCounter == player.Speed;
}

bool PassTracker::Repeats(std::uint64_t next_tick, const Player& player) {
  const std::uint16_t position = player.OrderPosition;
  if (next_tick > 1 && OrderAdvanced(player)) {
    returned_ = returned_ || place_[position] != 0;
    if (place_[position] == 0) place_[position] = static_cast<std::uint16_t>(++entries_);
    entered_ = true;
  }
  speed_counter_before_ = player.SpeedCounter;
  line_before_ = player.CurrentLine;
  if (!entered_ || player.SpeedCounter != 0) return false;
  // The next tick plays the entry's first line.
  entered_ = false;
  if (returned_) {
    length_ = next_tick - 1;
    loop_start_ = started_after_[position] - 1;
    return true;
  }
  started_after_[position] = next_tick;
  return false;
}

}  // namespace music
