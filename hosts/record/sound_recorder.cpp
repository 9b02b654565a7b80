/*
 * Feeds one stream of register writes to two optional outputs: a chip renderer, whose samples come
 * back through Take into the WAV file, and a VGM writer, which gets the writes themselves. An
 * output's pointer stays null when its path was empty. LoopVgm only stores tick bounds that Write
 * tests, so it must come before the writes it is to affect.
 */
#include "hosts/record/sound_recorder.h"

namespace pc {

bool SoundRecorder::Open(const std::string& wav_path, std::uint32_t wav_rate,
                         const std::string& vgm_path, const Gd3Tags& tags, int volume_tenths,
                         std::string& error) {
  wav_path_ = wav_path;
  vgm_path_ = vgm_path;
  if (!wav_path.empty()) {
    const std::uint32_t rate = wav_rate == 0 ? WavWriter::kSampleRate : wav_rate;
    // Without a converter, Take passes the chip's samples on unchanged.
    if (rate != WavWriter::kSampleRate) converter_ = std::make_unique<RateConverter>(rate);
    wav_ = std::make_unique<WavWriter>();
    if (!wav_->Open(wav_path, error, rate)) return false;
    renderer_ = std::make_unique<ChipRenderer>(*this, volume_tenths);
  }
  if (!vgm_path.empty()) {
    vgm_ = std::make_unique<VgmWriter>();
    if (!vgm_->Open(vgm_path, error, tags)) return false;
  }
  return true;
}

std::vector<std::string> SoundRecorder::OpenFiles() const {
  std::vector<std::string> files;
  if (wav_ != nullptr && wav_->is_open()) files.push_back(wav_path_);
  if (vgm_ != nullptr && vgm_->is_open()) files.push_back(vgm_path_);
  return files;
}

bool SoundRecorder::Take(const std::int16_t* samples, std::size_t count) {
  if (converter_ == nullptr) return wav_->Write(samples, count);
  converted_.clear();
  converter_->Convert(samples, count, converted_);
  return wav_->Write(converted_.data(), converted_.size());
}

void SoundRecorder::LoopVgm(std::uint64_t from, std::uint64_t to) {
  loop_from_ = from;
  loop_to_ = to;
}

void SoundRecorder::Write(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                          std::uint8_t value) {
  if (renderer_ != nullptr) renderer_->Write(when, reg, value);
  if (vgm_ == nullptr || vgm_ended_) return;
  const std::uint64_t position = when.At(VgmWriter::kSampleRate, 1);
  // The mark is put at the loop tick's own instant, not at this write's: with `from` 100 and a
  // first write at tick 103, the repeat begins with three ticks of waiting. It must precede the
  // write below, as VGM positions cannot go back.
  if (loop_from_ != 0 && !loop_marked_ && tick >= loop_from_) {
    vgm_->MarkLoop(TickInstant(loop_from_).At(VgmWriter::kSampleRate, 1));
    loop_marked_ = true;
  }
  if (loop_marked_ && (tick == 0 || (loop_to_ != 0 && tick >= loop_to_))) {
    // Play that stopped early ends where it stopped, not at the planned end.
    const std::uint64_t planned =
        loop_to_ != 0 ? TickInstant(loop_to_).At(VgmWriter::kSampleRate, 1) : position;
    // With `to` 500, a stop at or after tick 499's instant still ends at tick 500's, keeping the
    // loop's full length; an earlier one ends at its own position.
    const std::uint64_t last_tick =
        loop_to_ != 0 ? TickInstant(loop_to_ - 1).At(VgmWriter::kSampleRate, 1) : position;
    vgm_end_ = position >= last_tick ? planned : position;
    vgm_ended_ = true;
    return;
  }
  vgm_->Write(position, reg, value);
}

// A write that failed on the way was remembered by the writer and is reported here.
bool SoundRecorder::Close(const Instant& end, std::string& error) {
  std::string problems;
  if (wav_ != nullptr) {
    // The last samples pass through Take, and so the converter, before Finish is called on it.
    renderer_->RenderUntil(end.OplSample());
    if (converter_ != nullptr && !renderer_->failed()) {
      converted_.clear();
      converter_->Finish(converted_);
      wav_->Write(converted_.data(), converted_.size());
    }
    if (std::string wav_error; !wav_->Close(wav_error)) problems = wav_error;
  }
  if (vgm_ != nullptr) {
    std::string vgm_error;
    const std::uint64_t vgm_end = vgm_ended_ ? vgm_end_ : end.At(VgmWriter::kSampleRate, 1);
    // Reached even if the WAV file failed, so one message can carry both reasons.
    if (!vgm_->Close(vgm_end, vgm_error)) problems += (problems.empty() ? "" : "; ") + vgm_error;
  }
  error = problems;
  return problems.empty();
}

}  // namespace pc
