// The wall clock of the native builds: the system's steady clock.
#include <algorithm>
#include <thread>

#include "hosts/wall_clock.h"
#include "pc/clock.h"

namespace pc {

std::chrono::nanoseconds WallClock::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start_);
}

void WallClock::SleepTowards(std::uint64_t dot, std::chrono::microseconds longest) const {
  const std::uint64_t now = Dot();
  if (dot <= now) return;
  const auto wait = std::chrono::microseconds((dot - now) * 1'000'000 / kDotClock);
  std::this_thread::sleep_for(std::min(wait, longest));
}

}  // namespace pc
