// One pass of a song: from the start until the order list first comes back to an entry it has
// played, the one it is on included (a one-entry list, or a jump to the entry itself). Worked
// out by watching the player between ticks; the song itself is not touched.
#pragma once

#include <cstdint>
#include <vector>

#include "music/player.h"

namespace music {

class PassTracker {
 public:
  PassTracker();
  // Called before tick `next_tick` (from 1) with the player as the tick before left it. True
  // once that tick would start the pass again from the entry the song has come back to.
  bool Repeats(std::uint64_t next_tick, const Player& player);

  // After Repeats: the pass's length in ticks, and the ticks that came before the entry it
  // repeats from was first started (0 when the song comes back to its start).
  std::uint64_t length() const { return length_; }
  std::uint64_t loop_start() const { return loop_start_; }
  // Order entries the pass plays, and each entry's place among them (1-based; 0 if unplayed).
  unsigned entries() const { return entries_; }
  unsigned PlaceOf(std::uint16_t position) const { return place_[position]; }

 private:
  // Whether the last tick moved to the next order entry: a line tick either ends line 63 or
  // holds a pattern break, which leaves the counter one higher than an ordinary line does.
  bool OrderAdvanced(const Player& player) const;

  std::vector<std::uint16_t> place_;
  std::vector<std::uint64_t> started_after_;  // ticks before each entry's first line; +1, 0: never
  std::uint8_t speed_counter_before_ = 0;
  std::uint8_t line_before_ = 0;
  bool entered_ = false;  // an entry has been moved to and its first line is still to come
  bool returned_ = false;
  unsigned entries_ = 1;
  std::uint64_t length_ = 0;
  std::uint64_t loop_start_ = 0;
};

}  // namespace music
