#include "hosts/main_flow_sound.h"

#include <algorithm>

namespace pc {
namespace {

// Writes stamped up to this long before the clock's position may still come, from a tick that
// waited for interrupts to be enabled: rendering keeps that far behind (5 ms).
constexpr std::uint64_t kBehind = kDotClock / 200;

}  // namespace

void MainFlowSound::Push(const Instant& when, std::uint8_t reg, std::uint8_t value) {
  if (!silenced_) renderer_.Write(when, reg, value);
}

void MainFlowSound::Silence() {
  silenced_ = true;
  Quiet();
}

void MainFlowSound::Reached(std::uint64_t dot) {
  if (silenced_ || dot < kBehind) return;
  renderer_.RenderUntil(DotInstant(dot - kBehind).OplSample());
  const std::uint64_t underruns = Underruns();
  while (late_callbacks() < underruns) CountLateCallback();
}

bool MainFlowSound::Take(const std::int16_t* samples, std::size_t count) {
  while (count > 0) {
    const std::size_t n = std::min(count, scaled_.size());
    std::copy_n(samples, n, scaled_.data());
    Scale(scaled_.data(), n);
    Play(scaled_.data(), n);
    samples += n;
    count -= n;
  }
  return true;
}

}  // namespace pc
