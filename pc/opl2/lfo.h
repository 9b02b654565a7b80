// The two low-frequency oscillators shared by all operators: tremolo (about 3.7 Hz) and
// vibrato (about 6.1 Hz), both stepped from the sample clock.
#pragma once

#include <cstdint>

namespace pc::opl2 {

class Lfo {
 public:
  static constexpr unsigned kTremoloSteps = 210;  // a triangle 0..105..1, one step per 64 samples
  static constexpr unsigned kTremoloPeriod = 64;
  static constexpr unsigned kVibratoPeriod = 1024;  // eight steps of 1024 samples

  // Attenuation added to operators with AM set, in 0.1875 dB steps: up to 26 (4.8 dB) deep or
  // 6 (1 dB) shallow.
  std::uint32_t Tremolo(bool deep) const {
    const unsigned triangle = tremolo_step_ <= 105 ? tremolo_step_ : kTremoloSteps - tremolo_step_;
    return triangle >> (deep ? 2 : 4);
  }
  unsigned vibrato_position() const { return vibrato_step_; }
  // Samples until the tremolo's next step, 1-64. Both clocks start together and the vibrato's
  // period is a multiple of the tremolo's, so the vibrato only ever steps with it.
  unsigned UntilTremoloStep() const { return kTremoloPeriod - tremolo_clock_; }

  // Moves on one sample; true when the vibrato position changed.
  bool Advance() {
    if (++tremolo_clock_ == kTremoloPeriod) {
      tremolo_clock_ = 0;
      if (++tremolo_step_ == kTremoloSteps) tremolo_step_ = 0;
    }
    if (++vibrato_clock_ < kVibratoPeriod) return false;
    vibrato_clock_ = 0;
    vibrato_step_ = (vibrato_step_ + 1) & 7;
    return true;
  }

  // Moves on n samples at once; true when the vibrato position changed.
  bool Skip(std::uint64_t n) {
    const std::uint64_t tremolo = tremolo_clock_ + n;
    tremolo_clock_ = static_cast<unsigned>(tremolo % kTremoloPeriod);
    tremolo_step_ =
        static_cast<unsigned>((tremolo_step_ + tremolo / kTremoloPeriod) % kTremoloSteps);
    const std::uint64_t vibrato = vibrato_clock_ + n;
    vibrato_clock_ = static_cast<unsigned>(vibrato % kVibratoPeriod);
    const unsigned before = vibrato_step_;
    vibrato_step_ = static_cast<unsigned>((vibrato_step_ + vibrato / kVibratoPeriod) & 7);
    return vibrato_step_ != before;
  }

 private:
  unsigned tremolo_clock_ = 0;
  unsigned tremolo_step_ = 0;
  unsigned vibrato_clock_ = 0;
  unsigned vibrato_step_ = 0;
};

}  // namespace pc::opl2
