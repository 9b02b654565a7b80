#include "pc/opl2/chip.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "pc/opl2/registers.h"

// On x86-64 the run's loops are also built for the v3 level (AVX2, BMI2), the copy chosen when
// the program starts: a lone voice renders a quarter faster so, the tune a few per cent. Not
// under ThreadSanitizer, whose instrumented choice would run before its runtime is set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && \
    !defined(__SANITIZE_THREAD__)
#define VESNA_OPL2_CLONES gnu::target_clones("arch=x86-64-v3", "default")
#else
#define VESNA_OPL2_CLONES
#endif

namespace pc::opl2 {
namespace {

// Operator register offsets 00-05, 08-0D, 10-15 map to operator slots; the gaps map to none.
// Offsets 0-2 of each group of eight are the modulators of three channels, 3-5 their carriers.
int OperatorIndex(std::uint8_t offset) {
  const int group = offset >> 3;
  const int within = offset & 7;
  if (group > 2 || within > 5) return -1;
  const int channel = group * 3 + within % 3;
  return 2 * channel + (within >= 3 ? 1 : 0);
}

// A modulator that gives one output throughout is read only at the start of its row, by its
// carrier, and at the end, for its feedback after the run.
void FillStill(std::int32_t* out, std::size_t n, std::int32_t value) {
  out[0] = value;
  out[n - 1] = value;
  if (n >= 2) out[n - 2] = value;
}

}  // namespace

Chip::Chip() : tables_(&GetTables()) {
  for (Operator& op : ops_) UpdateWaveform(op);
}

void Chip::Write(std::uint8_t reg, std::uint8_t value) {
  if (reg == 0x01) {
    reg01_ = value;
    return;
  }
  if (reg == 0x08) {
    reg08_ = value;
    for (int ch = 0; ch < kChannels; ++ch) {
      UpdateRates(ch, modulator(ch));
      UpdateRates(ch, carrier(ch));
    }
    return;
  }
  if (reg == 0xBD) {
    regbd_ = value;
    keys_written_ = true;
    UpdateVibrato();
    UpdateTremolo();
    return;
  }
  const std::uint8_t group = reg & 0xE0;
  const std::uint8_t low = reg & 0x1F;
  switch (group) {
    case 0x20:
    case 0x40:
    case 0x60:
    case 0x80:
    case 0xE0:
      WriteOperator(group, low, value);
      break;
    case 0xA0:
      if ((low & 0x0F) < kChannels) WriteFrequency(low & 0x0F, low & 0x10, value);
      break;
    case 0xC0:
      if (low < kChannels) WriteConnection(low, value);
      break;
    default:
      break;  // 00h-1Fh: test and timer registers, left out
  }
}

void Chip::WriteOperator(std::uint8_t group, std::uint8_t offset, std::uint8_t value) {
  const int index = OperatorIndex(offset);
  if (index < 0) return;
  Operator& op = ops_[index];
  const int ch = index / 2;
  switch (group) {
    case 0x20:
      op.reg20 = value;
      op.tremolo_mask = op_tremolo(value) ? ~0u : 0u;
      op.Refresh(tremolo_);
      op.envelope.sustained = op_sustained(value);
      UpdateStep(ch, op);
      UpdateRates(ch, op);
      break;
    case 0x40:
      op.reg40 = value;
      UpdateLevel(ch, op);
      break;
    case 0x60:
      op.reg60 = value;
      UpdateRates(ch, op);
      break;
    case 0x80:
      op.reg80 = value;
      UpdateRates(ch, op);
      break;
    default:
      // With 01h bit 5 clear the write is lost, but the waveform held goes on sounding.
      if (!waveform_select_enabled(reg01_)) break;
      op.rege0 = value;
      UpdateWaveform(op);
      break;
  }
}

// The key bit is not acted on here: the chip samples it once a sample (SampleKeys).
void Chip::WriteFrequency(int ch, bool high, std::uint8_t value) {
  Channel& c = channels_[ch];
  (high ? c.regb0 : c.rega0) = value;
  for (Operator* op : {&modulator(ch), &carrier(ch)}) {
    UpdateStep(ch, *op);
    UpdateLevel(ch, *op);
    UpdateRates(ch, *op);
  }
  keys_written_ |= high;
}

// Feedback phase-modulates the modulator by the mean of its last two outputs, scaled so
// FB 1-7 give pi/16 ... 4 pi.
void Chip::WriteConnection(int ch, std::uint8_t value) {
  Channel& c = channels_[ch];
  const std::uint8_t fb = ch_feedback(value);
  c.feedback_shift = static_cast<std::uint8_t>(9 - fb);
  c.feedback_mask = fb ? ~0 : 0;
  c.fm_mask = ch_additive(value) ? 0 : ~0;
}

// Rhythm mode keys the percussion voices' operators by their BDh bits as well as by their
// channels' key bits: bass drum both of channel 6, hi-hat and snare channel 7's, tom-tom and
// cymbal channel 8's.
bool Chip::OperatorKey(int index) const {
  if (ch_key_on(channels_[index / 2].regb0)) return true;
  if (!rhythm_mode(regbd_)) return false;
  switch (index) {
    case 12:
    case 13:
      return rhythm_bass_drum(regbd_);
    case 14:
      return rhythm_hi_hat(regbd_);
    case 15:
      return rhythm_snare(regbd_);
    case 16:
      return rhythm_tom_tom(regbd_);
    case 17:
      return rhythm_cymbal(regbd_);
    default:
      return false;
  }
}

// A key-off and a key-on written within one sample cancel out; a sample apart they restart
// the note.
void Chip::SampleKeys() {
  keys_written_ = false;
  for (int i = 0; i < 2 * kChannels; ++i) {
    Operator& op = ops_[i];
    const bool on = OperatorKey(i);
    if (on == op.key) continue;
    op.key = on;
    op.key_event = on ? KeyEvent::kOn : KeyEvent::kOff;
  }
}

void Chip::UpdateStep(int ch, Operator& op) {
  const Channel& c = channels_[ch];
  const std::uint16_t fnumber = ch_fnumber(c.rega0, c.regb0);
  int vibrato = 0;
  if (op_vibrato(op.reg20)) {
    vibrato = VibratoOffset(fnumber, lfo_.vibrato_position(), deep_vibrato(regbd_));
  }
  const auto moved = static_cast<std::uint32_t>(fnumber + vibrato);
  op.step = PhaseStep(moved, ch_block(c.regb0), kMultipleTimesTwo[op_multiple(op.reg20)]);
}

void Chip::UpdateLevel(int ch, Operator& op) {
  const Channel& c = channels_[ch];
  const std::uint16_t ksl = KeyScaleAttenuation(ch_fnumber(c.rega0, c.regb0), ch_block(c.regb0),
                                                op_key_scale_level(op.reg40));
  op.level_offset = static_cast<std::uint16_t>((op_total_level(op.reg40) << 2) + ksl);
  op.Refresh(tremolo_);
}

void Chip::UpdateRates(int ch, Operator& op) {
  const Channel& c = channels_[ch];
  const std::uint8_t ksn =
      KeyScaleNumber(ch_fnumber(c.rega0, c.regb0), ch_block(c.regb0), note_select(reg08_));
  const bool ksr = op_key_scale_rate(op.reg20);
  Envelope& e = op.envelope;
  e.attack_rate = EffectiveRate(op_attack_rate(op.reg60), ksn, ksr);
  e.decay_rate = EffectiveRate(op_decay_rate(op.reg60), ksn, ksr);
  e.release_rate = EffectiveRate(op_release_rate(op.reg80), ksn, ksr);
  // SL 15 means 93 dB, not 45: the 4-bit field's top value stands for 31 steps of 3 dB.
  const std::uint8_t sl = op_sustain_level(op.reg80);
  e.sustain_level = static_cast<std::uint16_t>((sl == 15 ? 31 : sl) << 4);
}

void Chip::UpdateWaveform(Operator& op) {
  op.wave = tables_->wave[op_waveform(op.rege0)].data();
}

void Chip::UpdateTremolo() {
  const std::uint32_t level = lfo_.Tremolo(deep_tremolo(regbd_));
  if (level == tremolo_) return;
  tremolo_ = level;
  for (Operator& op : ops_) op.Refresh(tremolo_);
}

void Chip::UpdateVibrato() {
  for (int ch = 0; ch < kChannels; ++ch) {
    if (op_vibrato(modulator(ch).reg20)) UpdateStep(ch, modulator(ch));
    if (op_vibrato(carrier(ch).reg20)) UpdateStep(ch, carrier(ch));
  }
}

// One sample of a channel; then its operators move on. Every operator sounds, even released
// all the way: at full attenuation its negative half still reads -1, as on the chip.
[[gnu::always_inline]] inline Chip::Voice Chip::ChannelStep(int ch) {
  Operator& mod = modulator(ch);
  Operator& car = carrier(ch);
  const Channel& c = channels_[ch];
  const std::int32_t self = ((mod.out + mod.previous) >> c.feedback_shift) & c.feedback_mask;
  const std::int32_t mod_out = mod.Output(*tables_, self);
  mod.Clock(envelope_counter_, tremolo_);
  mod.previous = mod.out;
  mod.out = mod_out;
  const std::int32_t car_out = car.Output(*tables_, mod_out & c.fm_mask);
  car.Clock(envelope_counter_, tremolo_);
  return {mod_out & ~c.fm_mask, car_out};
}

// One percussion operator: `output` was taken at its phase of this sample.
std::int32_t Chip::SingleStep(Operator& op, std::int32_t output) {
  op.Clock(envelope_counter_, tremolo_);
  return output;
}

// The five percussion voices, each heard twice as loud as a channel. The bass drum is
// channel 6 as it stands; the tom-tom is channel 8's modulator alone. Hi-hat, snare and
// cymbal read phases made of bits of the hi-hat's and cymbal's phases and of the noise.
// Like the channels' operators, the modulator slots (hi-hat, tom-tom) reach the output at
// once and the carrier slots (bass drum, snare, cymbal) a sample later.
Chip::Voice Chip::RhythmStep() {
  const Voice bass_drum = ChannelStep(6);
  Operator& hi_hat = ops_[14];
  Operator& snare = ops_[15];
  Operator& tom_tom = ops_[16];
  Operator& cymbal = ops_[17];
  const std::uint32_t h = hi_hat.phase >> kPhaseToWave;
  const std::uint32_t c = cymbal.phase >> kPhaseToWave;
  const std::uint32_t noise = noise_ & 1;
  const std::uint32_t ring = ((h >> 2 ^ h >> 7) | (h >> 3 ^ c >> 5) | (c >> 3 ^ c >> 5)) & 1;
  const std::uint32_t h8 = (h >> 8) & 1;
  Voice v = bass_drum;
  v.modulator +=
      SingleStep(hi_hat, hi_hat.OutputAt(*tables_, ring << 9 | ((ring ^ noise) ? 0xD0 : 0x34)));
  v.carrier += SingleStep(snare, snare.OutputAt(*tables_, h8 << 9 | (h8 ^ noise) << 8));
  v.modulator += SingleStep(tom_tom, tom_tom.Output(*tables_, 0));
  v.carrier += SingleStep(cymbal, cymbal.OutputAt(*tables_, ring << 9 | 0x80));
  return {2 * v.modulator, 2 * v.carrier};
}

// The noise generator steps once a sample.
void Chip::StepNoise() {
  noise_ = (noise_ >> 1) ^ ((noise_ & 1) ? kNoiseTaps : 0);
}

// Eight steps at once: the bits shifted out, and so the taps folded in, follow from the low
// eight bits alone, and the generator is linear.
void Chip::StepNoiseEight() {
  static constexpr std::array<std::uint32_t, 256> kFolded = [] {
    std::array<std::uint32_t, 256> folded{};
    for (std::uint32_t low = 0; low < 256; ++low) {
      std::uint32_t n = low;
      for (int k = 0; k < 8; ++k) n = (n >> 1) ^ ((n & 1) ? kNoiseTaps : 0);
      folded[low] = n;
    }
    return folded;
  }();
  noise_ = (noise_ >> 8) ^ kFolded[noise_ & 0xFF];
}

// The chip latches the sum between the modulator slots of channels 6-8 and their carrier
// slots: their carriers reach the output a sample late (as its recorded output shows).
[[gnu::always_inline]] inline std::int16_t Chip::Step() {
  std::int32_t sum = late_carriers_;
  for (int ch = 0; ch < kFirstLateChannel; ++ch) {
    const Voice v = ChannelStep(ch);
    sum += v.modulator + v.carrier;
  }
  if (rhythm_mode(regbd_)) {
    const Voice v = RhythmStep();
    sum += v.modulator;
    late_carriers_ = v.carrier;
  } else {
    late_carriers_ = 0;
    for (int ch = kFirstLateChannel; ch < kChannels; ++ch) {
      const Voice v = ChannelStep(ch);
      sum += v.modulator;
      late_carriers_ += v.carrier;
    }
  }
  StepNoise();
  ++envelope_counter_;
  if (lfo_.Advance()) UpdateVibrato();
  UpdateTremolo();
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(sum, -32768, 32767));
}

std::int16_t Chip::NextSample() {
  if (keys_written_) SampleKeys();
  return Step();
}

// Released operators that do not move sound the same every sample.
bool Chip::Frozen() const {
  return std::all_of(ops_.begin(), ops_.end(), [](const Operator& op) {
    return op.envelope.Idle() && op.step == 0 && op.key_event == KeyEvent::kNone;
  });
}

// Every operator's key event acts in the next sample's Clock.
bool Chip::KeyEventPending() const {
  return std::any_of(ops_.begin(), ops_.end(),
                     [](const Operator& op) { return op.key_event != KeyEvent::kNone; });
}

// The channels whose two operators stay at full attenuation throughout the run, one bit each.
std::uint32_t Chip::SilentChannels() const {
  std::uint32_t silent = 0;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (row_value_[2 * ch] == kSilentLog && row_value_[2 * ch + 1] == kSilentLog)
      silent |= 1u << ch;
  }
  return silent;
}

// The modulators' feedback makes each a chain from one sample to the next; the sounding
// channels' chains are independent, so they are interleaved sample by sample. Each channel's row
// of `modulation` starts with the modulator's two outputs before the run, which feed back like
// the rest. The loop holds each phase in the top 19 bits of a word, so the wave index is its top
// ten bits and the feedback, multiplied up there (by 0 at FB 0) with the bits below its point
// cleared, is added to it before they are taken. Silent channels' rows are filled apart.
[[VESNA_OPL2_CLONES]] std::uint32_t Chip::RunModulators(std::size_t n,
                                                        const Attenuations& attenuation,
                                                        Modulations& modulation,
                                                        std::uint32_t silent) {
  std::uint32_t still = 0;
  Phases phases;
  std::uint32_t feedback_scale[kChannels];
  const std::uint16_t* waves[kChannels];
  const std::uint16_t* levels[kChannels];
  std::int32_t* rows[kChannels];
  int sounding = 0;
  int last_sounding = 0;
  // A silent channel's modulator gives at full attenuation what the shortcuts below give it,
  // so with only one or two silent it goes as a chain like the rest: all nine then find their
  // rows at fixed places, which costs less than the shortcut beside a chain loop of pointers.
  const std::uint32_t apart = std::popcount(silent) <= 2 ? 0 : silent;
  for (int ch = 0; ch < kChannels; ++ch) {
    const Operator& mod = modulator(ch);
    modulation[ch][0] = mod.previous;
    modulation[ch][1] = mod.out;
    if (apart >> ch & 1) {
      if (SilentModulator(ch, n, modulation[ch])) still |= 1u << ch;
      continue;
    }
    const Channel& c = channels_[ch];
    const std::uint32_t p = mod.phase << kUnused;
    const std::uint32_t s = mod.step << kUnused;
    for (std::size_t i = 0; i < n; ++i) phases[sounding][i] = p + static_cast<std::uint32_t>(i) * s;
    feedback_scale[sounding] = c.feedback_mask ? 1u << (kIndexShift - c.feedback_shift) : 0;
    waves[sounding] = mod.wave;
    levels[sounding] = attenuation[2 * ch];
    rows[sounding] = modulation[ch];
    ++sounding;
    last_sounding = ch;
  }
  if (sounding == 1) {
    RunOneModulator(last_sounding, n, levels[0], rows[0]);
  } else if (sounding == kChannels) {
    RunInterleaved<kChannels>(n, phases, feedback_scale, waves, ModulatorLevels{attenuation}, rows);
  } else {
    // As many chains as sound, known when compiling so that the loop over them unrolls.
    static constexpr auto kRuns = [] {
      using Run = decltype(&Chip::RunInterleaved<kChannels>);
      std::array<Run, kChannels + 1> runs{};
      [&]<int... k>(std::integer_sequence<int, k...>) {
        ((runs[k] = &Chip::RunInterleaved<k>), ...);
      }
      (std::make_integer_sequence<int, kChannels + 1>{});
      return runs;
    }();
    (this->*kRuns[sounding])(n, phases, feedback_scale, waves, levels, rows);
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    Operator& mod = modulator(ch);
    mod.phase = (mod.phase + static_cast<std::uint32_t>(n) * mod.step) & kPhaseMask;
    mod.previous = modulation[ch][n];
    mod.out = modulation[ch][n + 1];
  }
  return still;
}

// The chains side by side: while one waits on its tables the others go on.
template <int kSounding, typename Levels>
void Chip::RunInterleaved(std::size_t n, const Phases& phases, const std::uint32_t* feedback_scale,
                          const std::uint16_t* const* waves, Levels levels,
                          std::int32_t* const* rows) const {
  for (std::size_t i = 0; i < n; ++i) {
    for (int k = 0; k < kSounding; ++k) {
      std::int32_t* m = rows[k] + i;  // the two outputs before, then this one
      const std::uint32_t self =
          static_cast<std::uint32_t>(m[0] + m[1]) * feedback_scale[k] & kIndexBits;
      const std::uint16_t entry = waves[k][(phases[k][i] + self) >> kIndexShift];
      m[2] = WaveOutput(*tables_, entry, levels[k][i]);
    }
  }
}

// One chain alone can hide nothing behind it, so each sample's wait is kept short: the last two
// outputs stay in registers, the feedback is shifted into place as the chip shifts it, and each
// sample's attenuation picks its part of the output table before the wave entry arrives.
[[VESNA_OPL2_CLONES]] void Chip::RunOneModulator(int ch, std::size_t n, const std::uint16_t* levels,
                                                 std::int32_t* row) const {
  const Operator& mod = modulator(ch);
  const Channel& c = channels_[ch];
  const std::uint16_t* wave = mod.wave;
  const std::int16_t* output = tables_->output.data();
  const std::uint32_t step = mod.step;
  std::uint32_t p = mod.phase;
  if (c.feedback_mask == 0) {
    for (std::size_t i = 0; i < n; ++i, p += step)
      row[i + 2] = output[levels[i] + wave[p >> kPhaseToWave & 0x3FF]];
    return;
  }
  const std::int16_t* heard_at[kLongestRun];
  for (std::size_t i = 0; i < n; ++i) heard_at[i] = output + levels[i];
  const unsigned shift = c.feedback_shift;
  std::int32_t before = row[0];
  std::int32_t last = row[1];
  for (std::size_t i = 0; i < n; ++i, p += step) {
    const std::int16_t* heard = heard_at[i];
    const auto self = static_cast<std::uint32_t>((before + last) >> shift);
    const std::int32_t out = heard[wave[((p >> kPhaseToWave) + self) & 0x3FF]];
    row[i + 2] = out;
    before = last;
    last = out;
  }
}

// At full attenuation only a sine's negative half is heard, as -1; the other waveforms have
// none. The half is the phase's top bit, unless the feedback moves the phase back by its one
// step of the wave (at most, at full attenuation) across the start of a half: only those few
// samples go one by one, in order, as each reads the two outputs before it. True when every
// output is the same, as for a phase that stands still.
bool Chip::SilentModulator(int ch, std::size_t n, std::int32_t* m) {
  const Operator& mod = modulator(ch);
  std::int32_t* out = m + 2;
  const auto count = static_cast<std::uint32_t>(n);
  if (mod.wave != tables_->wave[0].data()) {
    FillStill(out, n, 0);
    return true;
  }
  const std::uint32_t p0 = mod.phase;
  const std::uint32_t s = mod.step;
  const bool feedback = channels_[ch].feedback_mask != 0;
  if (s == 0 && !(feedback && (p0 & kHalfStart) == 0)) {
    FillStill(out, n, -static_cast<std::int32_t>(p0 >> (kPhaseBits - 1) & 1));
    return true;
  }
  std::uint32_t starts = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t p = p0 + i * s;
    out[i] = -static_cast<std::int32_t>(p >> (kPhaseBits - 1) & 1);
    starts |= static_cast<std::uint32_t>((p & kHalfStart) == 0);
  }
  if (starts == 0 || !feedback) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t p = p0 + i * s;
    if ((p & kHalfStart) == 0 && (m[i] | m[i + 1]) != 0) out[i] = out[i] == 0 ? -1 : 0;
  }
  return false;
}

// A silent channel's carrier, moved by its modulator's -1s as they come (not at all in additive
// connection, where the modulator is heard instead). A carrier standing still under a modulator
// that gives one output throughout adds one value throughout, most often none.
void Chip::AddSilentCarrier(int ch, std::size_t n, const std::int32_t* m, bool modulator_still,
                            std::int32_t* now, std::int32_t* heard) {
  Operator& car = carrier(ch);
  const std::int32_t fm = channels_[ch].fm_mask;
  const auto count = static_cast<std::uint32_t>(n);
  const bool sine = car.wave == tables_->wave[0].data();
  const std::uint32_t p0 = car.phase;
  const std::uint32_t s = car.step;
  const auto heard_at = [&](std::uint32_t p, std::int32_t moved) {
    const std::uint32_t index = (p >> kPhaseToWave) + static_cast<std::uint32_t>(moved & fm);
    return sine ? -static_cast<std::int32_t>(index >> 9 & 1) : 0;
  };
  if (modulator_still && s == 0) {
    const std::int32_t v = heard_at(p0, m[0]);
    const std::int32_t a = m[0] & ~fm;
    if (v != 0)
      for (std::uint32_t i = 0; i < count; ++i) heard[i] += v;
    if (a != 0)
      for (std::uint32_t i = 0; i < count; ++i) now[i] += a;
    return;
  }
  // A still modulator's row holds its output only at the start.
  const auto moved = [&](std::uint32_t i) { return modulator_still ? m[0] : m[i]; };
  if (fm == 0)
    for (std::uint32_t i = 0; i < count; ++i) now[i] += moved(i);
  if (sine)
    for (std::uint32_t i = 0; i < count; ++i)
      heard[i] += heard_at((p0 + i * s) & kPhaseMask, moved(i));
  car.phase = (p0 + count * s) & kPhaseMask;
}

// Channels 6-8's carriers go to `late`, heard a sample later. In additive connection the
// modulator is heard as well and moves its carrier not at all.
[[VESNA_OPL2_CLONES]] void Chip::AddCarriers(std::size_t n, const Attenuations& attenuation,
                                             const Modulations& modulation, std::uint32_t silent,
                                             std::uint32_t still, std::int32_t* now,
                                             std::int32_t* late) {
  static constexpr std::int32_t kUnmoved[kLongestRun] = {};
  for (int ch = 0; ch < kChannels; ++ch) {
    const std::int32_t* m = modulation[ch] + 2;
    std::int32_t* heard = ch >= kFirstLateChannel ? late : now;
    if (silent >> ch & 1) {
      AddSilentCarrier(ch, n, m, still >> ch & 1, now, heard);
      continue;
    }
    if (channels_[ch].fm_mask == 0) {
      for (std::size_t i = 0; i < n; ++i) now[i] += m[i];
      m = kUnmoved;
    }
    const std::uint32_t held = row_value_[2 * ch + 1];
    if (held != kMixed)
      carrier(ch).AddHeldRun(*tables_, n, static_cast<std::uint16_t>(held), m, heard);
    else
      carrier(ch).AddRun(*tables_, n, attenuation[2 * ch + 1], m, heard);
  }
}

// What Step moves on once a sample, n samples on at once.
void Chip::MoveOn(std::size_t n) {
  envelope_counter_ += static_cast<std::uint32_t>(n);
  for (std::size_t i = 0; i < n / 8; ++i) StepNoiseEight();
  for (std::size_t i = 0; i < n % 8; ++i) StepNoise();
  if (lfo_.Skip(n)) UpdateVibrato();
  UpdateTremolo();
}

// The attenuation rows for the next n samples.
[[VESNA_OPL2_CLONES]] void Chip::TrackEnvelopes(std::size_t n) {
  for (int k = 0; k < 2 * kChannels; ++k) {
    Operator& op = ops_[k];
    std::uint16_t* row = attenuation_[k];
    if (op.envelope.StillFor(envelope_counter_) >= n) {
      if (row_value_[k] == op.attenuation) continue;
      std::fill_n(row, kLongestRun, op.attenuation);
      row_value_[k] = op.attenuation;
    } else {
      if (!op.RunSlowDecay(envelope_counter_, tremolo_, n, row))
        op.RunEnvelope(envelope_counter_, tremolo_, n, row);
      row_value_[k] = kMixed;
    }
  }
}

// n samples as Step renders them one by one, for a run with no key event pending, rhythm mode
// off and the LFO's output still: every operator's step and the tremolo hold throughout.
[[VESNA_OPL2_CLONES]] void Chip::RenderRun(std::int16_t* out, std::size_t n) {
  TrackEnvelopes(n);
  const std::uint32_t silent = SilentChannels();
  Modulations modulation;
  const std::uint32_t still = RunModulators(n, attenuation_, modulation, silent);
  // Only the run's samples are cleared: a run is often a few samples between two writes.
  std::int32_t now[kLongestRun];
  std::int32_t late[kLongestRun + 1];
  std::fill_n(now, n, 0);
  late[0] = late_carriers_;
  std::fill_n(late + 1, n, 0);
  AddCarriers(n, attenuation_, modulation, silent, still, now, late + 1);
  late_carriers_ = late[n];
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t sum = now[i] + late[i];
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum, -32768, 32767));
  }
  MoveOn(n);
}

// Only a write can wake a frozen chip, so a block that starts frozen repeats its first sample
// to its end and only the counters need moving on. Otherwise the first sample acts on any key
// event; after it the block goes in runs up to each step of the LFO. Rhythm mode, rare, goes
// one sample at a time.
void Chip::Generate(std::int16_t* out, std::size_t count) {
  if (count == 0) return;
  if (keys_written_) SampleKeys();
  if (Frozen()) {
    std::fill(out, out + count, Step());
    MoveOn(count - 1);
    return;
  }
  std::size_t done = 0;
  if (KeyEventPending()) out[done++] = Step();
  if (rhythm_mode(regbd_)) {
    for (; done < count; ++done) out[done] = Step();
    return;
  }
  while (done < count) {
    const std::size_t n = std::min<std::size_t>(count - done, lfo_.UntilTremoloStep());
    RenderRun(out + done, n);
    done += n;
  }
}

}  // namespace pc::opl2
