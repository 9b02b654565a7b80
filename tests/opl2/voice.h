// Test helpers: set up single voices by register writes and measure what the chip renders.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "pc/opl2/chip.h"
#include "pc/opl2/stream.h"

namespace opl2_test {

inline constexpr double kRate = pc::opl2::kMasterClock / 72.0;
// Largest magnitude an operator reaches: the exponent ROM's top entry, doubled.
inline constexpr int kFullScale = 4084;
inline constexpr std::uint8_t kOperatorOffset[9] = {0x00, 0x01, 0x02, 0x08, 0x09,
                                                    0x0A, 0x10, 0x11, 0x12};

struct OperatorRegs {
  std::uint8_t r20 = 0x20;  // sustained, MULT 0
  std::uint8_t r40 = 0x00;
  std::uint8_t r60 = 0xF0;  // instant attack, no decay
  std::uint8_t r80 = 0x00;
  std::uint8_t re0 = 0x00;
};

inline void SetOperator(pc::opl2::Chip& chip, int ch, bool carrier, const OperatorRegs& r) {
  const auto op = static_cast<std::uint8_t>(kOperatorOffset[ch] + (carrier ? 3 : 0));
  chip.Write(0x20 + op, r.r20);
  chip.Write(0x40 + op, r.r40);
  chip.Write(0x60 + op, r.r60);
  chip.Write(0x80 + op, r.r80);
  chip.Write(0xE0 + op, r.re0);
}

// A modulator whose attack rate 0 keeps it at full attenuation: it adds nothing but the -1 of
// its negative half, too little to move the carrier off a crest.
inline void SilenceModulator(pc::opl2::Chip& chip, int ch) {
  SetOperator(chip, ch, false, {.r20 = 0, .r40 = 0x3F, .r60 = 0, .r80 = 0, .re0 = 0});
}

// Carrier alone, in FM connection with a silent modulator.
inline void SetCarrierVoice(pc::opl2::Chip& chip, int ch, const OperatorRegs& carrier) {
  SilenceModulator(chip, ch);
  SetOperator(chip, ch, true, carrier);
  chip.Write(static_cast<std::uint8_t>(0xC0 + ch), 0x00);
}

inline void KeyOn(pc::opl2::Chip& chip, int ch, int fnumber, int block) {
  chip.Write(static_cast<std::uint8_t>(0xA0 + ch), static_cast<std::uint8_t>(fnumber & 0xFF));
  chip.Write(static_cast<std::uint8_t>(0xB0 + ch),
             static_cast<std::uint8_t>(0x20 | (block << 2) | (fnumber >> 8)));
}

inline void KeyOff(pc::opl2::Chip& chip, int ch, int fnumber, int block) {
  chip.Write(static_cast<std::uint8_t>(0xB0 + ch),
             static_cast<std::uint8_t>((block << 2) | (fnumber >> 8)));
}

// Magnitude of an output sample: the chip's negative values are one's complement.
inline int Amplitude(std::int16_t v) {
  return v < 0 ? ~v : v;
}

inline std::vector<std::int16_t> Render(pc::opl2::Chip& chip, std::size_t n) {
  std::vector<std::int16_t> out(n);
  chip.Generate(out.data(), n);
  return out;
}

// Hann-windowed spectrum magnitude at frequency f (Hz).
inline double Magnitude(const std::vector<std::int16_t>& x, double f) {
  const double w = 2 * std::numbers::pi * f / kRate;
  double re = 0;
  double im = 0;
  const auto n = static_cast<double>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    re += hann * x[i] * std::cos(w * static_cast<double>(i));
    im -= hann * x[i] * std::sin(w * static_cast<double>(i));
  }
  return std::hypot(re, im);
}

// Frequency of the spectrum's peak within [low, high]: a coarse scan, then golden-section search.
inline double PeakFrequency(const std::vector<std::int16_t>& x, double low, double high) {
  constexpr int kScan = 64;
  double best = low;
  for (int i = 0; i <= kScan; ++i) {
    const double f = low + (high - low) * i / kScan;
    if (Magnitude(x, f) > Magnitude(x, best)) best = f;
  }
  const double span = (high - low) / kScan;
  double a = best - span;
  double b = best + span;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 40; ++i) {
    const double c = b - g * (b - a);
    const double d = a + g * (b - a);
    if (Magnitude(x, c) > Magnitude(x, d)) {
      b = d;
    } else {
      a = c;
    }
  }
  return (a + b) / 2;
}

// A carrier at F-number 512, block 7, MULT 4 moves a quarter period a sample, so every second
// sample is a crest: its magnitude is the operator's attenuation laid bare.
struct EnvelopeProbe {
  static constexpr int kFnumber = 512;
  static constexpr int kBlock = 7;
  static constexpr std::uint8_t kMult4 = 0x04;

  // Attenuation in dB of each pair of samples.
  static std::vector<double> Trace(const std::vector<std::int16_t>& x) {
    std::vector<double> db;
    for (std::size_t i = 0; i + 1 < x.size(); i += 2) {
      const int peak = std::max(Amplitude(x[i]), Amplitude(x[i + 1]));
      db.push_back(peak == 0 ? 200.0 : 20 * std::log10(static_cast<double>(kFullScale) / peak));
    }
    return db;
  }
};

// Seconds from the start of a trace (pairs of samples) to the first entry meeting `done`.
template <class Pred>
double SecondsUntil(const std::vector<double>& trace, Pred done, std::size_t from = 0) {
  for (std::size_t i = from; i < trace.size(); ++i) {
    if (done(trace[i])) return 2.0 * static_cast<double>(i - from) / kRate;
  }
  return INFINITY;
}

// A stamped stream played on a bare chip one sample at a time, each write applied before its
// sample: the definition other ways of rendering are held to.
inline std::vector<std::int16_t> OneSampleAtATime(const std::vector<pc::opl2::StampedWrite>& writes,
                                                  std::size_t n) {
  pc::opl2::Chip chip;
  std::vector<std::int16_t> out(n);
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (; next < writes.size() && writes[next].sample <= i; ++next) {
      chip.Write(writes[next].reg, writes[next].value);
    }
    out[i] = chip.NextSample();
  }
  return out;
}

}  // namespace opl2_test
