// Envelope generator of one operator: attenuation in 0.1875 dB steps, 0 (loudest) to 511.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pc::opl2 {

// kOff: released all the way to full attenuation; nothing changes until the next key-on.
enum class Stage : std::uint8_t { kAttack, kDecay, kSustain, kRelease, kOff };

inline constexpr std::uint16_t kMaxAttenuation = 511;

// Register rate (0-15) plus the key-scale offset, 0-63; rate 0 stays 0 (the envelope holds).
constexpr std::uint8_t EffectiveRate(std::uint8_t rate, std::uint8_t key_scale_number,
                                     bool key_scale_rate) {
  if (rate == 0) return 0;
  const int offset = key_scale_rate ? key_scale_number : key_scale_number >> 2;
  return static_cast<std::uint8_t>(std::min(63, rate * 4 + offset));
}

// Which of eight consecutive ticks of the global counter step the envelope: rate's low two bits
// pick 4, 5, 6 or 7 of 8.
inline constexpr std::uint8_t kSlowSteps[4][8] = {{0, 1, 0, 1, 0, 1, 0, 1},
                                                  {0, 1, 0, 1, 1, 1, 0, 1},
                                                  {0, 1, 1, 1, 0, 1, 1, 1},
                                                  {0, 1, 1, 1, 1, 1, 1, 1}};
// Rates 48-51 step on these of eight consecutive counter values (as recorded from the chip).
inline constexpr std::uint8_t kRate48Steps[4][8] = {{1, 0, 1, 0, 1, 0, 1, 0},
                                                    {1, 0, 1, 0, 1, 0, 1, 1},
                                                    {1, 0, 1, 1, 1, 0, 1, 1},
                                                    {1, 1, 1, 1, 1, 0, 1, 1}};
// Above rate 51 every sample steps; these mark the pairs of samples that take a double step.
inline constexpr std::uint8_t kFastDoubles[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                                    {1, 0, 0, 0, 1, 0, 0, 0},
                                                    {1, 0, 1, 0, 1, 0, 1, 0},
                                                    {1, 1, 1, 0, 1, 1, 1, 0}};

// How far ahead of the global counter rates 52-59 read it to place their double steps, as the
// recorded chip does: the attack takes them in the other half of each eight samples from the
// decay and release.
inline constexpr std::uint32_t kFallLead = 5;
inline constexpr std::uint32_t kAttackLead = 1;

// Steps taken at global envelope counter value `counter` for an effective rate: rates 4-47
// step on every 2^(12 - rate/4)-th sample, rates 48-51 on four to seven of eight, 52-59 one to
// four times each sample, doubling in pairs of samples, and 60-63 four times. So each four
// rates double the speed up to rate 60: (4 + rate % 4) * 2^(rate/4 - 15) steps a sample on
// average.
constexpr std::uint32_t EnvelopeIncrement(std::uint8_t rate, std::uint32_t counter,
                                          std::uint32_t lead = kFallLead) {
  const unsigned high = rate >> 2;
  const unsigned low = rate & 3;
  if (high == 0) return 0;
  if (high < 12) {
    const unsigned shift = 12 - high;
    if (counter & ((1u << shift) - 1)) return 0;
    return kSlowSteps[low][(counter >> shift) & 7];
  }
  if (high == 12) return kRate48Steps[low][counter & 7];
  if (high == 15) return 4;
  return (1u + kFastDoubles[low][((counter + lead) >> 1) & 7]) << (high - 13);
}

// Counter values from `counter` on at which a rate surely takes no step: rates 4-47 step at
// most once every 2^(12 - rate/4) samples, below 4 never; 0 when it may step at once.
inline constexpr std::uint32_t kForever = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t StillFor(std::uint8_t rate, std::uint32_t counter) {
  const unsigned high = rate >> 2;
  if (high == 0) return kForever;
  if (high >= 12) return 0;
  const std::uint32_t period = 1u << (12 - high);
  const std::uint32_t into = counter & (period - 1);
  return into == 0 ? 0 : period - into;
}

struct Envelope {
  std::uint16_t level = kMaxAttenuation;
  Stage stage = Stage::kOff;
  // Effective rates, 0-63.
  std::uint8_t attack_rate = 0;
  std::uint8_t decay_rate = 0;
  std::uint8_t release_rate = 0;
  std::uint16_t sustain_level = 0;
  // EG type: hold at the sustain level while keyed on, or go on decaying at the release rate.
  bool sustained = false;

  // Nothing left to do until the next key-on: the output is exactly 0.
  bool Idle() const { return stage == Stage::kOff; }
  // Clocking changes nothing: released all the way, or held at the sustain level.
  bool Holding() const { return stage == Stage::kOff || (stage == Stage::kSustain && sustained); }

  // How many clocks from global counter value `counter` on surely change neither the level nor
  // the stage (0 when the next may).
  std::uint32_t StillFor(std::uint32_t counter) const {
    switch (stage) {
      case Stage::kAttack:
        return attack_rate >= 60 || level == 0 ? 0 : opl2::StillFor(attack_rate, counter);
      case Stage::kDecay:
        return level >= sustain_level ? 0 : opl2::StillFor(decay_rate, counter);
      case Stage::kSustain:
        // Decaying on at the release rate stops at full attenuation without changing stage.
        if (sustained || level == kMaxAttenuation) return kForever;
        return opl2::StillFor(release_rate, counter);
      case Stage::kRelease:
        return level == kMaxAttenuation ? 0 : opl2::StillFor(release_rate, counter);
      case Stage::kOff:
        break;
    }
    return kForever;
  }

  void KeyOn() {
    stage = Stage::kAttack;
    if (attack_rate >= 60) level = 0;
  }
  void KeyOff() {
    if (stage != Stage::kOff) stage = Stage::kRelease;
  }

  void Clock(std::uint32_t counter) {
    switch (stage) {
      case Stage::kAttack:
        Attack(counter);
        break;
      case Stage::kDecay:
        if (level >= sustain_level) {
          stage = Stage::kSustain;
        } else {
          Fall(decay_rate, counter);
        }
        break;
      case Stage::kSustain:
        if (!sustained) Fall(release_rate, counter);
        break;
      case Stage::kRelease:
        Fall(release_rate, counter);
        if (level == kMaxAttenuation) stage = Stage::kOff;
        break;
      case Stage::kOff:
        break;
    }
  }

 private:
  // The attack is exponential: each step removes (level + 1) * steps / 8, rounded up.
  void Attack(std::uint32_t counter) {
    if (attack_rate >= 60) level = 0;
    if (level == 0) {
      stage = Stage::kDecay;
      return;
    }
    const int steps = static_cast<int>(EnvelopeIncrement(attack_rate, counter, kAttackLead));
    const int l = level;
    level = static_cast<std::uint16_t>(std::max(0, l + ((~l * steps) >> 3)));
  }

  void Fall(std::uint8_t rate, std::uint32_t counter) {
    const std::uint32_t next = level + EnvelopeIncrement(rate, counter);
    level = static_cast<std::uint16_t>(std::min<std::uint32_t>(next, kMaxAttenuation));
  }
};

}  // namespace pc::opl2
