// How far into a recording a sample lies, as its messages say it.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

// h:mm:ss.t of sample `samples` at `rate` a second.
inline std::string SamplesAsTime(std::uint64_t samples, std::uint32_t rate) {
  const std::uint64_t tenths = samples / rate * 10 + samples % rate * 10 / rate;
  char text[48];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%" PRIu64,
                tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
  return text;
}

}  // namespace pc
