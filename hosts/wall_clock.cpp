#include "hosts/wall_clock.h"

#include <algorithm>

#include "pc/clock.h"

namespace pc {

std::uint64_t WallClock::Dot() const {
  // Never before 0, should the backend's clock step back.
  const auto running =
      std::max((paused_ ? paused_at_ : Elapsed()) - held_, std::chrono::nanoseconds::zero());
  return static_cast<std::uint64_t>((unsigned __int128)running.count() * kDotClock /
                                    1'000'000'000u);
}

void WallClock::Pause() {
  if (paused_) return;
  paused_ = true;
  paused_at_ = Elapsed();
}

std::chrono::nanoseconds WallClock::Resume() {
  if (!paused_) return {};
  paused_ = false;
  const auto gap = Elapsed() - paused_at_;
  held_ += gap;
  return gap;
}

}  // namespace pc
