// The PC's clocks. Time is kept exactly, in integers: each clock counts its own periods and
// instants on different clocks are compared by cross-multiplication in 128 bits, because a
// single common unit fine enough for all of them overflows 64 bits within minutes. Conversions
// between rates known when compiling reduce their fractions first and stay within 64 bits.
#pragma once

#include <cstdint>
#include <numeric>

namespace pc {

// VGA mode 13h: a 25.175 MHz dot clock, 800 dots a line, 449 lines a frame.
inline constexpr std::uint64_t kDotClock = 25'175'000;
inline constexpr std::uint64_t kDotsPerLine = 800;
inline constexpr std::uint64_t kDotsPerFrame = 800 * 449;
// Vertical retrace starts each frame and lasts two of its lines.
inline constexpr std::uint64_t kRetraceDots = 2 * kDotsPerLine;

// A rate as an exact fraction in lowest terms.
struct Rate {
  std::uint64_t num;
  std::uint64_t den;
};
constexpr Rate Reduced(std::uint64_t num, std::uint64_t den) {
  return {num / std::gcd(num, den), den / std::gcd(num, den)};
}
// Mode 13h's frames a second: 25,175,000 / 359,200 = 70.086 Hz.
inline constexpr Rate kFrameRate = Reduced(kDotClock, kDotsPerFrame);

// PIT channel 0 at its BIOS default: divisor 65,536 of a 1,193,182 Hz input.
inline constexpr std::uint64_t kPitClock = 1'193'182;
inline constexpr std::uint64_t kPitDivisor = 65'536;

// The OPL2 makes one sample every 72 cycles of its 3,579,545 Hz master clock.
inline constexpr std::uint64_t kOplClock = 3'579'545;
inline constexpr std::uint64_t kOplCyclesPerSample = 72;
// Its rate in whole samples a second, as a WAV header or a sound card is told it: 49,715.9
// rounded.
inline constexpr std::uint32_t kOplSampleRate =
    (kOplClock + kOplCyclesPerSample / 2) / kOplCyclesPerSample;

// The processor: a 386 at 25 MHz with a 387, the PC the intro was made for.
inline constexpr std::uint64_t kCpuClock = 25'000'000;

// An ISA I/O cycle: an 8-bit port access takes about a microsecond whatever the processor's
// speed (six 8.33 MHz bus clocks and the recovery time between I/O commands). Counted as 25
// dots, 0.993 us, so the clock stays in whole dots.
inline constexpr std::uint64_t kIoCycleDots = 25;

// floor(x * kNum / kDen) and what is left over, in 64 bits for every x: the fraction is reduced
// and x split at its denominator, so that no product exceeds it times its numerator.
template <std::uint64_t kNum, std::uint64_t kDen>
struct Scale {
  static constexpr std::uint64_t kCommon = std::gcd(kNum, kDen);
  static constexpr std::uint64_t num = kNum / kCommon;
  static constexpr std::uint64_t den = kDen / kCommon;
  static_assert(den - 1 <= UINT64_MAX / num, "the reduced fraction's product needs 128 bits");

  struct Quotient {
    std::uint64_t whole;
    std::uint64_t left;  // over den
  };
  static constexpr Quotient Of(std::uint64_t x) {
    const std::uint64_t low = x % den * num;
    return {x / den * num + low / den, low % den};
  }
};

// An instant: `ticks` PIT periods plus `dots` VGA dots after power-on. A timer tick's handler
// keeps its tick's nominal time and adds the bus time it has spent since; the main flow counts
// dots only.
struct Instant {
  std::uint64_t ticks = 0;
  std::uint64_t dots = 0;

  // The index of the period containing this instant on a clock of rate_num / rate_den Hz:
  // floor(seconds * rate_num / rate_den).
  std::uint64_t At(std::uint64_t rate_num, std::uint64_t rate_den) const {
    using u128 = unsigned __int128;
    return static_cast<std::uint64_t>(Scaled() * rate_num /
                                      (u128(kPitClock) * kDotClock * rate_den));
  }
  // The same for a rate known when compiling, without 128-bit division: the two parts' quotients
  // by Scale, and a carry when their left-over fractions add up to a whole.
  template <std::uint64_t kRateNum, std::uint64_t kRateDen>
  std::uint64_t At() const {
    using TickPart = Scale<kPitDivisor * kRateNum, kPitClock * kRateDen>;
    using DotPart = Scale<kRateNum, kDotClock * kRateDen>;
    static_assert(TickPart::den <= UINT64_MAX / 2 / DotPart::den, "the carry needs 128 bits");
    const auto t = TickPart::Of(ticks);
    const auto d = DotPart::Of(dots);
    const bool carry =
        t.left * DotPart::den + d.left * TickPart::den >= TickPart::den * DotPart::den;
    return t.whole + d.whole + (carry ? 1 : 0);
  }
  std::uint64_t OplSample() const { return At<kOplClock, kOplCyclesPerSample>(); }
  friend bool operator<(const Instant& a, const Instant& b) { return a.Scaled() < b.Scaled(); }

 private:
  // Seconds times kPitClock * kDotClock: exact for both parts.
  unsigned __int128 Scaled() const {
    using u128 = unsigned __int128;
    return u128(ticks) * kPitDivisor * kDotClock + u128(dots) * kPitClock;
  }
};

inline Instant DotInstant(std::uint64_t dots) {
  return {0, dots};
}
inline Instant TickInstant(std::uint64_t tick) {
  return {tick, 0};
}

// The dots `cycles` of the processor take, rounded up.
inline std::uint64_t CpuCyclesToDots(std::uint64_t cycles) {
  using u128 = unsigned __int128;
  return static_cast<std::uint64_t>((u128(cycles) * kDotClock + kCpuClock - 1) / kCpuClock);
}

// The first dot at or after the nominal time of PIT tick `tick`.
inline std::uint64_t TickDueDot(std::uint64_t tick) {
  const auto q = Scale<kPitDivisor * kDotClock, kPitClock>::Of(tick);
  return q.whole + (q.left != 0 ? 1 : 0);
}

// Whole PIT ticks that have fallen due by `dots`: floor(t * 1,193,182 / 65,536).
inline std::uint64_t TicksDueBy(std::uint64_t dots) {
  return DotInstant(dots).At<kPitClock, kPitDivisor>();
}

}  // namespace pc
