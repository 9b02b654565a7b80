#include "hosts/record/video_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pc/machine.h"

namespace pc {
namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

constexpr double kFramesPerSecond = double(kFrameRate.num) / double(kFrameRate.den);

}  // namespace

bool VideoRecorder::Start(const VideoSettings& settings, std::string& error) {
  VideoFormat format;
  format.path = settings.path;
  format.webm = EndsWith(settings.path, ".webm");
  if (!format.webm && !EndsWith(settings.path, ".mp4")) {
    error = settings.path + ": the video must be a .mp4 or a .webm file";
    return false;
  }
  preset_ = settings.preset != nullptr ? settings.preset : FindVideoPreset("message");
  format.preset = preset_;
  format.frames = (settings.retraces + preset_->retraces_per_frame - 1) /
                  static_cast<std::uint64_t>(preset_->retraces_per_frame);
  const double seconds =
      static_cast<double>(settings.retraces) / kFramesPerSecond + (settings.cover.held ? 1 : 0);
  video_bits_per_second_ = settings.video_bits_per_second != 0 ? settings.video_bits_per_second
                                                               : VideoBitrate(*preset_, seconds);
  format.video_bits_per_second = video_bits_per_second_;
  if (SizedForMessages(*preset_) && video_bits_per_second_ <= kLeastMessageBitrate)
    std::fprintf(stderr,
                 "vesna: %s: at %.0f:%02.0f this greeting is too long for a message: its video "
                 "will be larger than the 16 MB messengers take; --short, or fewer lines, keeps "
                 "it under\n",
                 settings.path.c_str(), std::floor(seconds / 60), std::fmod(seconds, 60));
  output_ = OpenVideoOutput(format, error);
  if (output_ == nullptr) return false;
  renderer_ = std::make_unique<ChipRenderer>(*this, 0);
  leveller_ = std::make_unique<Leveller>(settings.levelling_db + settings.volume_tenths / 10.0,
                                         kVideoCeilingDbfs, LoudnessProbe::kOplRate);
  cover_ = settings.cover;
  return true;
}

// A second of the cover, each frame after its share of silence; the run's sound then starts
// with its first frame.
void VideoRecorder::SendHeldCover() {
  cover_frames_ =
      static_cast<std::uint64_t>(std::lround(kFramesPerSecond / preset_->retraces_per_frame));
  const std::span<const std::uint8_t, kScreenBytes> screen(cover_.screen.data(), kScreenBytes);
  std::vector<std::int16_t> silence;
  std::uint64_t samples = 0;
  for (std::uint64_t i = 1; i <= cover_frames_ && !failed(); ++i) {
    const std::uint64_t until = DotInstant(i * FrameDots()).OplSample();
    silence.assign(until - samples, 0);
    samples = until;
    if (output_->TakeSound(silence.data(), silence.size())) output_->TakeFrame(screen, cover_.dac);
  }
}

bool VideoRecorder::Take(const std::int16_t* samples, std::size_t count) {
  levelled_.clear();
  leveller_->Process(samples, count, levelled_);
  return output_->TakeSound(levelled_.data(), levelled_.size());
}

void VideoRecorder::Write(const Instant& when, std::uint8_t reg, std::uint8_t value) {
  renderer_->Write(when, reg, value);
}

// Frame k starts at retrace k * retraces_per_frame of the clock and shows the latest screen
// taken before it. Its sound goes first, and the frames are held back a few: ffmpeg takes a
// whole packet of sound before it reads the frames, however small a frame's share of it.
void VideoRecorder::SendFramesBefore(std::uint64_t slot) {
  if (made_ == 0 && cover_frames_ == 0 && cover_.held && cover_.screen.size() == screen_.size())
    SendHeldCover();
  while (!failed() && made_ * preset_->retraces_per_frame < slot) {
    const bool cover = made_ == 0 && !cover_.held && cover_.screen.size() == screen_.size();
    const auto* screen = cover ? cover_.screen.data() : screen_.data();
    if (held_.size() < kHeldFrames + 1) held_.emplace_back();
    HeldFrame& held = held_[made_ % held_.size()];
    std::copy_n(screen, kScreenBytes, held.screen.begin());
    held.dac = cover ? cover_.dac : dac_;
    ++made_;
    // Never past the clock: a write may yet come for any instant before it.
    renderer_->RenderUntil(
        DotInstant(std::min(made_ * FrameDots(), slot * kDotsPerFrame)).OplSample());
    if (made_ > kHeldFrames) SendFrame();
  }
}

void VideoRecorder::SendFrame() {
  if (const HeldFrame& held = held_[frames_ % held_.size()]; !failed())
    output_->TakeFrame(held.screen, held.dac);
  ++frames_;
}

void VideoRecorder::Frame(const Machine& m) {
  SendFramesBefore(m.now() / kDotsPerFrame);
  std::copy_n(m.vga().memory.begin(), screen_.size(), screen_.begin());
  dac_ = m.vga().dac.Entries();
}

bool VideoRecorder::Finish(const Instant& end, std::string& error) {
  if (output_ == nullptr) return false;
  if (!failed()) {
    SendFramesBefore(end.At(kDotClock, kDotsPerFrame) + 1);  // through the retrace it ends in
    renderer_->RenderUntil(DotInstant(made_ * FrameDots()).OplSample());  // no writes come now
    levelled_.clear();
    leveller_->Flush(levelled_);
    if (!failed()) output_->TakeSound(levelled_.data(), levelled_.size());
    while (frames_ < made_) SendFrame();
  }
  return output_->Close(error);
}

double LoudnessProbe::Integrated(const Instant& end) {
  renderer_.RenderUntil(end.OplSample());
  return meter_.Integrated();
}

}  // namespace pc
