/*
 * Register writes wait in a queue stamped with their sample, and rendering catches up to a write's
 * sample before that write joins it.
 */
#include "hosts/chip_renderer.h"

#include <algorithm>

namespace pc {

void ChipRenderer::RenderUntil(std::uint64_t sample) {
  opl2::SpanSource source(pending_);
  while (synth_->position() < sample && !failed_) {
    // 10,000 samples go out as 4096, 4096 and 1808.
    const auto n = static_cast<std::size_t>(
        std::min<std::uint64_t>(sample - synth_->position(), buffer_.size()));
    synth_->Render(buffer_.data(), n, source);
    gain_.Apply(buffer_.data(), n);
    failed_ = !sink_.Take(buffer_.data(), n);
  }
  // A write stamped exactly at the new position stays, its sample being still unrendered.
  std::erase_if(pending_,
                [&](const opl2::StampedWrite& w) { return w.sample < synth_->position(); });
}

void ChipRenderer::Write(const Instant& when, std::uint8_t reg, std::uint8_t value) {
  if (failed_) return;
  const std::uint64_t sample = when.OplSample();
  if (sample > synth_->position()) RenderUntil(sample);
  pending_.push_back({sample, reg, value});
}

}  // namespace pc
