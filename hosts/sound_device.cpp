#include "hosts/sound_device.h"

namespace pc {

namespace {

// The chip's sample rate, for lateness in milliseconds.
constexpr std::uint64_t kSamplesPerSecond = kOplClock / kOplCyclesPerSample;

std::string Counted(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string SoundDevice::Problems() const {
  std::string line;
  const auto add = [&](const std::string& part) { line += (line.empty() ? "" : "; ") + part; };
  if (const std::uint64_t breaks = late_callbacks(); breaks != 0)
    add(Counted(breaks, "short break", "short breaks") + " (the computer did not keep up)");
  if (const std::uint64_t late = audibly_late_writes_.load(std::memory_order_relaxed); late != 0)
    add(Counted(late, "note", "notes") + " started up to " +
        std::to_string(latest_by_.load(std::memory_order_relaxed) * 1000 / kSamplesPerSecond) +
        " ms late");
  if (const std::string clipping = gain_.ClippingReport(scaled_.load(std::memory_order_relaxed));
      !clipping.empty())
    add(clipping);
  return line.empty() ? "" : "sound: " + line;
}

void SoundDevice::CountLateWrite(std::uint64_t by) {
  late_writes_.fetch_add(1, std::memory_order_relaxed);
  if (by < kAudibleLateness) return;
  audibly_late_writes_.fetch_add(1, std::memory_order_relaxed);
  if (by > latest_by_.load(std::memory_order_relaxed))
    latest_by_.store(by, std::memory_order_relaxed);
}

void SoundDevice::Scale(std::int16_t* samples, std::size_t count) {
  gain_.Apply(samples, count);
  scaled_.fetch_add(count, std::memory_order_relaxed);
}

}  // namespace pc
