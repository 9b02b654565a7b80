// YM3812 (OPL2): nine two-operator channels, or six and the five percussion voices of rhythm
// mode, one sample per 72 master clocks. The timers live beside the PC's ports (timers.h);
// CSM speech mode is left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/opl2/lfo.h"
#include "pc/opl2/operator.h"
#include "pc/opl2/tables.h"

namespace pc::opl2 {

inline constexpr std::uint32_t kMasterClock = 3'579'545;  // sample rate = kMasterClock / 72
inline constexpr std::uint32_t kClocksPerSample = 72;
inline constexpr int kChannels = 9;
inline constexpr int kFirstLateChannel = 6;

// Deterministic and single-threaded; no heap.
class Chip {
 public:
  Chip();

  void Write(std::uint8_t reg, std::uint8_t value);
  std::int16_t NextSample();
  void Generate(std::int16_t* out, std::size_t count);

 private:
  struct Channel {
    std::uint8_t rega0 = 0;
    std::uint8_t regb0 = 0;
    // From C0h, so a sample reads them without decoding: how far the modulator's last two
    // outputs are shifted down for feedback and which bits of it survive (none at FB 0), and
    // all ones where the modulator drives the carrier (FM) rather than the output.
    std::uint8_t feedback_shift = 9;
    std::int32_t feedback_mask = 0;
    std::int32_t fm_mask = ~0;
  };

  Operator& modulator(int ch) { return ops_[2 * ch]; }
  Operator& carrier(int ch) { return ops_[2 * ch + 1]; }
  const Operator& modulator(int ch) const { return ops_[2 * ch]; }

  void WriteOperator(std::uint8_t group, std::uint8_t offset, std::uint8_t value);
  void WriteFrequency(int ch, bool high, std::uint8_t value);
  void WriteConnection(int ch, std::uint8_t value);
  void SampleKeys();
  void UpdateStep(int ch, Operator& op);
  void UpdateLevel(int ch, Operator& op);
  void UpdateRates(int ch, Operator& op);
  void UpdateWaveform(Operator& op);
  void UpdateVibrato();
  void UpdateTremolo();
  bool OperatorKey(int index) const;
  // A channel's share of the output: its modulator's (in additive connection) and carrier's.
  struct Voice {
    std::int32_t modulator;
    std::int32_t carrier;
  };
  Voice ChannelStep(int ch);
  std::int32_t SingleStep(Operator& op, std::int32_t output);
  Voice RhythmStep();
  static constexpr std::uint32_t kNoiseTaps = 0x400181;
  void StepNoise();
  void StepNoiseEight();
  bool Frozen() const;
  bool KeyEventPending() const;
  std::int16_t Step();

  // Runs of samples in which nothing but the envelopes and phases moves: each operator's
  // attenuations and the modulators' outputs per sample, then the carriers summed.
  static constexpr std::size_t kLongestRun = Lfo::kTremoloPeriod;
  using Attenuations = std::uint16_t[2 * kChannels][kLongestRun + Operator::kFillSpan];
  using Modulations = std::int32_t[kChannels][kLongestRun + 2];
  void TrackEnvelopes(std::size_t n);
  void RenderRun(std::int16_t* out, std::size_t n);
  std::uint32_t SilentChannels() const;
  // Returns the silent channels whose modulator gives one output throughout.
  std::uint32_t RunModulators(std::size_t n, const Attenuations& attenuation,
                              Modulations& modulation, std::uint32_t silent);
  // The modulators' phases over a run, held in the top 19 bits of a word: the wave index is
  // then the top ten bits.
  static constexpr unsigned kUnused = 32 - kPhaseBits;
  static constexpr unsigned kIndexShift = kUnused + kPhaseToWave;
  static constexpr std::uint32_t kIndexBits = ~0u << kIndexShift;
  using Phases = std::uint32_t[kChannels][kLongestRun];
  // When every channel sounds, chain k is channel k and its attenuations lie at a fixed place
  // in the rows, so the loop need not load a pointer to them each sample.
  struct ModulatorLevels {
    const Attenuations& rows;
    const std::uint16_t* operator[](int ch) const { return rows[2 * ch]; }
  };
  template <int kSounding, typename Levels = const std::uint16_t* const*>
  void RunInterleaved(std::size_t n, const Phases& phases, const std::uint32_t* feedback_scale,
                      const std::uint16_t* const* waves, Levels levels,
                      std::int32_t* const* rows) const;
  void RunOneModulator(int ch, std::size_t n, const std::uint16_t* levels, std::int32_t* row) const;
  bool SilentModulator(int ch, std::size_t n, std::int32_t* m);
  void AddSilentCarrier(int ch, std::size_t n, const std::int32_t* m, bool modulator_still,
                        std::int32_t* now, std::int32_t* heard);
  void AddCarriers(std::size_t n, const Attenuations& attenuation, const Modulations& modulation,
                   std::uint32_t silent, std::uint32_t still, std::int32_t* now,
                   std::int32_t* late);
  void MoveOn(std::size_t n);

  const Tables* tables_;
  std::array<Operator, 2 * kChannels> ops_{};  // channel ch: 2ch modulator, 2ch+1 carrier
  std::array<Channel, kChannels> channels_{};
  std::uint8_t reg01_ = 0;
  std::uint8_t reg08_ = 0;
  std::uint8_t regbd_ = 0;
  bool keys_written_ = false;       // a key bit may have changed since the last sample
  std::int32_t late_carriers_ = 0;  // channels 6-8's carriers of the last sample, heard now
  std::uint32_t noise_ = 1;         // 23-bit noise generator of the percussion voices
  // Wraps on purpose: only its low bits are read. The chip's recorded envelopes step as if
  // it stood three samples short of zero at power-on.
  std::uint32_t envelope_counter_ = 0u - 3u;
  Lfo lfo_;
  std::uint32_t tremolo_ = 0;  // the LFO's current tremolo attenuation
  // Each operator's attenuations over the run being rendered. Most operators stand still for
  // many runs: their rows, filled with one value throughout, stay as they are while it holds.
  static constexpr std::uint32_t kMixed = ~0u;  // no attenuation has this value
  Attenuations attenuation_{};
  std::array<std::uint32_t, 2 * kChannels> row_value_ = MixedRows();
  static constexpr std::array<std::uint32_t, 2 * kChannels> MixedRows() {
    std::array<std::uint32_t, 2 * kChannels> rows{};
    rows.fill(kMixed);
    return rows;
  }
};

}  // namespace pc::opl2
