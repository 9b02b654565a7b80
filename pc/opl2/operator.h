// One operator: phase generator, envelope generator and the log-sine / exponent output stage.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pc/opl2/envelope.h"
#include "pc/opl2/phase.h"
#include "pc/opl2/tables.h"

namespace pc::opl2 {

// KSL attenuation in envelope steps for KSL field 0-3 (0, 3, 1.5, 6 dB per octave).
constexpr std::uint16_t KeyScaleAttenuation(std::uint16_t fnumber, std::uint8_t block,
                                            std::uint8_t ksl) {
  const int level = std::max(0, kKeyScaleLevel[fnumber >> 6] - 8 * (8 - block));
  constexpr int kShift[4] = {-1, 1, 0, 2};  // 0.75 dB table steps to 0.1875 dB envelope steps
  return kShift[ksl] < 0 ? 0 : static_cast<std::uint16_t>(level << kShift[ksl]);
}

// The output stage: a wave entry (log value and sign) attenuated and made linear.
inline std::int32_t WaveOutput(const Tables& t, std::uint16_t entry, std::uint32_t attenuation) {
  return t.output[entry + attenuation];
}

enum class KeyEvent : std::uint8_t { kNone, kOn, kOff };

struct Operator {
  // Register bytes 20h, 40h, 60h, 80h, E0h of this operator.
  std::uint8_t reg20 = 0;
  std::uint8_t reg40 = 0;
  std::uint8_t reg60 = 0;
  std::uint8_t reg80 = 0;
  std::uint8_t rege0 = 0;

  std::uint32_t phase = 0;
  std::uint32_t step = 0;               // vibrato included
  std::uint16_t level_offset = 0;       // TL + KSL, in envelope steps
  const std::uint16_t* wave = nullptr;  // the waveform in effect, from Tables::wave
  std::uint32_t tremolo_mask = 0;       // all ones when AM is set
  Envelope envelope;
  bool key = false;  // the key as the chip last sampled it
  // A key-on or key-off the chip has sampled but the operator has not yet acted on.
  KeyEvent key_event = KeyEvent::kNone;
  // The last two outputs, for feedback.
  std::int32_t out = 0;
  std::int32_t previous = 0;

  // Envelope + TL + KSL + tremolo in log-sine units, held at kSilentLog, from where it silences
  // the output anyway; kept up to date by Refresh because it changes far less often than once
  // a sample.
  std::uint16_t attenuation = kSilentLog;

  void Refresh(std::uint32_t tremolo_level) {
    const std::uint32_t sum = envelope.level + level_offset + (tremolo_level & tremolo_mask);
    attenuation = static_cast<std::uint16_t>(std::min<std::uint32_t>(sum << 3, kSilentLog));
  }

  // Signed 13-bit output at the current phase moved by `modulation` (in 1/1024 periods). The
  // sign inverts the magnitude's bits, as the chip does: a negative half at full attenuation
  // reads -1.
  std::int32_t Output(const Tables& t, std::int32_t modulation) const {
    return OutputAt(t, (phase >> kPhaseToWave) + static_cast<std::uint32_t>(modulation));
  }
  // The output at a given phase (10 bits), as the percussion voices use it.
  std::int32_t OutputAt(const Tables& t, std::uint32_t index) const {
    return WaveOutput(t, wave[index & 0x3FF], attenuation);
  }

  // Moves on one sample. A sampled key change acts after this sample's output: a key-on
  // restarts the phase, which then moves on, and starts the attack before the envelope's step;
  // a key-off starts the release after it, so its first step comes a sample later. An attack
  // takes no step in the sample its key-off is sampled: the attack stops at once, where a
  // decay still takes its step.
  void Clock(std::uint32_t envelope_counter, std::uint32_t tremolo_level) {
    // Most samples of most operators: no key change and an envelope that holds still.
    if (key_event == KeyEvent::kNone && envelope.Holding()) {
      phase = (phase + step) & kPhaseMask;
      return;
    }
    const std::uint16_t before = envelope.level;
    if (key_event == KeyEvent::kOn) {
      phase = 0;
      envelope.KeyOn();
    } else {
      const bool attack_cut = key_event == KeyEvent::kOff && envelope.stage == Stage::kAttack;
      if (!attack_cut) envelope.Clock(envelope_counter);
      if (key_event == KeyEvent::kOff) envelope.KeyOff();
    }
    key_event = KeyEvent::kNone;
    if (envelope.level != before) Refresh(tremolo_level);
    phase = (phase + step) & kPhaseMask;
  }

  // Adds the outputs of the next n samples to `sum`, the phase of sample i moved by
  // modulation[i]; the attenuations come from RunEnvelope.
  void AddRun(const Tables& t, std::size_t n, const std::uint16_t* levels,
              const std::int32_t* modulation, std::int32_t* sum) {
    const std::uint16_t* w = wave;  // held, as writes to `sum` could alias the members
    const std::uint32_t s = step;
    std::uint32_t p = phase;
    // Four samples a turn: a sample is a dozen instructions, a third of them the loop's own.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t index = (p >> kPhaseToWave) + static_cast<std::uint32_t>(modulation[i]);
      sum[i] += WaveOutput(t, w[index & 0x3FF], levels[i]);
      p += s;
    }
    phase = p & kPhaseMask;
  }

  // As AddRun, for an attenuation that holds throughout.
  void AddHeldRun(const Tables& t, std::size_t n, std::uint16_t level,
                  const std::int32_t* modulation, std::int32_t* sum) {
    const std::int16_t* heard = t.output.data() + level;
    const std::uint16_t* w = wave;
    const std::uint32_t s = step;
    std::uint32_t p = phase;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t index = (p >> kPhaseToWave) + static_cast<std::uint32_t>(modulation[i]);
      sum[i] += heard[w[index & 0x3FF]];
      p += s;
    }
    phase = p & kPhaseMask;
  }

  // The attenuation of each of the next n samples, the envelope clocked after each as Clock
  // does with no key event pending, from global counter value `counter` on. Samples in which
  // the envelope surely stands still are filled in at once. The phase is the caller's to move.
  // `levels` has room for kFillSpan more entries past n: the samples that stand still are
  // filled kFillSpan at a time, the last span running on past them.
  static constexpr std::size_t kFillSpan = 8;
  void RunEnvelope(std::uint32_t counter, std::uint32_t tremolo_level, std::size_t n,
                   std::uint16_t* levels) {
    std::size_t i = 0;
    while (true) {
      const std::size_t still = std::min<std::size_t>(n - i, envelope.StillFor(counter + i));
      FillHeld(levels + i, still);
      i += still;
      if (i == n) return;
      levels[i] = attenuation;
      const std::uint16_t before = envelope.level;
      envelope.Clock(counter + static_cast<std::uint32_t>(i));
      if (envelope.level != before) Refresh(tremolo_level);
      ++i;
    }
  }

  // RunEnvelope's work for most rows that move, cheaper: a decay at a rate below 48 steps on
  // multiples of its period only, and when the run's steps cannot reach the sustain level the
  // stage stays and each step adds 0 or 1, so the row goes a period at a time with nothing else
  // to look at. False (and nothing done) otherwise.
  bool RunSlowDecay(std::uint32_t counter, std::uint32_t tremolo_level, std::size_t n,
                    std::uint16_t* levels) {
    const unsigned high = envelope.decay_rate >> 2;
    if (envelope.stage != Stage::kDecay || high == 0 || high >= 12) return false;
    const std::uint32_t period = 1u << (12 - high);
    const std::uint32_t first = -counter & (period - 1);
    const auto count = static_cast<std::uint32_t>(n);
    const std::uint32_t steps = first < count ? (count - first - 1) / period + 1 : 0;
    if (envelope.level + steps >= envelope.sustain_level) return false;
    std::uint32_t i = 0;
    for (std::uint32_t at = first; at < count; at += period) {
      FillHeld(levels + i, at + 1 - i);  // a step shows from the sample after it
      i = at + 1;
      const std::uint32_t up = EnvelopeIncrement(envelope.decay_rate, counter + at);
      if (up == 0) continue;
      envelope.level = static_cast<std::uint16_t>(envelope.level + up);
      Refresh(tremolo_level);
    }
    FillHeld(levels + i, count - i);
    return true;
  }

 private:
  // The first `count` entries of `levels` (and up to kFillSpan - 1 more) get the attenuation.
  void FillHeld(std::uint16_t* levels, std::size_t count) const {
    std::uint16_t span[kFillSpan];
    std::fill_n(span, kFillSpan, attenuation);
    for (std::size_t j = 0; j < count; j += kFillSpan) std::memcpy(levels + j, span, sizeof span);
  }
};

}  // namespace pc::opl2
