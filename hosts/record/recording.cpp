/*
 * Opens the outputs a run asks for, feeds them as the machine runs and completes them at its end
 * or at an early stop. Retrace, KeyboardRead and OplWrite pass events to whichever outputs exist;
 * a null pointer or an empty path means that one was not requested. Failures on the way gather in
 * errors_ or in the outputs' own state, and CheckStop polls both and closes everything early.
 * CloseOutputs therefore runs either from CheckStop or from Finish, with stopped_ telling them
 * apart.
 */
#include "hosts/record/recording.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "hosts/record/png.h"
#include "os/distinct_files.h"
#include "os/standard_output.h"
#include "os/stop_signals.h"
#include "pc/machine.h"
#include "trace/lines.h"

namespace pc {
namespace {

// Reads errno, so call it before anything else can change it.
std::string Describe(const std::string& path) {
  return path + ": " + std::strerror(errno);
}

std::FILE* OpenText(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "we");  // not inherited by ffmpeg
  if (f == nullptr) error = Describe(path);
  return f;
}

// Closes a text output, reporting a write that failed on the way (a full disk shows here).
void CloseText(std::FILE*& f, const std::string& path, std::vector<std::string>& errors) {
  // An output that was not requested has no stream. Setting `f` to null below keeps OutputFailed
  // and the destructor off the closed one.
  if (f == nullptr) return;
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) errors.push_back(Describe(path) + " (the file is incomplete)");
  f = nullptr;
}

// m:ss.t of `dots`.
std::string DotsAsTime(std::uint64_t dots) {
  // Whole tenths, rounded down: 754 tenths give 754 / 600 = 1, 75 % 60 = 15 and 4, so "1:15.4".
  const std::uint64_t tenths = dots * 10 / kDotClock;
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ".%" PRIu64, tenths / 600,
                tenths / 10 % 60, tenths % 10);
  return text;
}

std::string FramesAsTime(std::uint64_t frames) {
  return DotsAsTime(frames * kDotsPerFrame);
}

// Frames of an earlier run in the folder would pass for this run's: a longer run's last frames
// would follow this one's. Only the names this program gives frames are removed.
bool RemoveEarlierFrames(const std::string& dir, std::string& error) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // An entry skipped here leaves no error behind, even if its type could not be read: the
    // increment sets `ec` afresh.
    if (!os::IsFrameName(it->path().filename().string()) || !it->is_regular_file(ec)) continue;
    if (!std::filesystem::remove(it->path(), ec)) break;
  }
  if (ec) error = dir + ": cannot remove the frames of an earlier run (" + ec.message() + ")";
  return !ec;
}

}  // namespace

// Closes only what a run abandoned midway left open; CloseText and RemoveOutputs set the pointers
// to null, so no stream is closed twice.
Recording::~Recording() {
  if (trace_ != nullptr) std::fclose(trace_);
  if (opl_log_ != nullptr) std::fclose(opl_log_);
}

bool Recording::Open(const RunOptions& options, std::string& error) {
  options_ = options;
  // Standard output that is one of the files would get the console's text in the middle.
  console_off_ = options_.quiet;
  for (const os::NamedFile& f : options_.Outputs())
    console_off_ = console_off_ || os::IsStandardOutput(f.path);
  if (OpenOutputs(error)) return true;
  // No run follows, so nothing it would have written is left behind half made.
  if (const std::string removed = RemoveOutputs(); !removed.empty())
    error += " (nothing recorded; removed " + removed + ")";
  return false;
}

// Stops at the first output that fails, leaving those already opened for Open to undo. The frames
// folder and the video never enter created_, so RemoveOutputs does not touch them.
bool Recording::OpenOutputs(std::string& error) {
  const auto open_text = [&](const std::string& path, std::FILE*& file) {
    if (path.empty()) return true;
    if ((file = OpenText(path, error)) == nullptr) return false;
    // Noted only once the open has succeeded, so a path that could not be opened is not removed
    // later.
    created_.push_back(path);
    return true;
  };
  if (!open_text(options_.trace_path, trace_) || !open_text(options_.opl_log_path, opl_log_))
    return false;
  if (!options_.png_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.png_dir, ec);
    if (ec) {
      error = options_.png_dir + ": " + ec.message();
      return false;
    }
    if (!RemoveEarlierFrames(options_.png_dir, error)) return false;
  }
  if (!options_.wav_path.empty() || !options_.vgm_path.empty()) {
    sound_ = std::make_unique<SoundRecorder>();
    sound_->LoopVgm(options_.vgm_loop_from, options_.vgm_loop_to);
    const bool opened = sound_->Open(options_.wav_path, options_.wav_rate, options_.vgm_path,
                                     options_.vgm_tags, options_.volume_tenths, error);
    // Taken before the result is checked: when one sound file fails to open, the other may already
    // be there and must be removed too.
    for (const std::string& path : sound_->OpenFiles()) created_.push_back(path);
    if (!opened) return false;
  }
  if (!options_.video_path.empty()) {
    video_ = std::make_unique<VideoRecorder>();
    const VideoSettings settings = {options_.video_path,           options_.video_preset,
                                    options_.volume_tenths,        options_.video_levelling_db,
                                    options_.video_frames,         options_.video_cover,
                                    options_.video_bits_per_second};
    if (!video_->Start(settings, error)) return false;
    // The progress line rewrites itself with a carriage return and an escape sequence, which suits
    // a terminal but not a log file.
    show_progress_ = isatty(STDERR_FILENO) != 0;
  }
  if (options_.measure_loudness) loudness_probe_ = std::make_unique<LoudnessProbe>();
  return true;
}

// Streams and the sound recorder are let go before their files are removed. With created_ cleared,
// a second call removes nothing and returns "".
std::string Recording::RemoveOutputs() {
  if (trace_ != nullptr) std::fclose(trace_);
  if (opl_log_ != nullptr) std::fclose(opl_log_);
  trace_ = opl_log_ = nullptr;
  sound_.reset();
  std::string removed;
  for (const std::string& path : created_) {
    // symlink_status looks at the link itself, so a link to a regular file is left alone as well.
    std::error_code ec;
    // Only a file this run made: never a device or a link to one (/dev/full as root).
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::regular)
      continue;
    if (std::filesystem::remove(path, ec)) removed += (removed.empty() ? "" : ", ") + path;
  }
  created_.clear();
  return removed;
}

void Recording::ShowProgress(std::uint64_t count) const {
  // About once a second, at some 70 frames a second.
  if (count % 70 != 0) return;
  const std::uint64_t total = std::max(count, options_.video_frames);
  // The share stays at 99% at most, since the video still has to be finished after its last frame:
  // 3,500 of 7,000 frames show 50%, and all 7,000 show 99%.
  std::fprintf(stderr, "\rrecording %s: %s of %s (%" PRIu64 "%%)\033[K",
               options_.video_path.c_str(), FramesAsTime(count).c_str(),
               FramesAsTime(total).c_str(), std::min<std::uint64_t>(count * 100 / total, 99));
}

void Recording::SaveFrame(Machine& m, const std::string& path) {
  std::string error;
  if (!WriteIndexedPng(path, m.vga().memory.data(), kScreenWidth, kScreenHeight,
                       m.vga().dac.Entries(), error))
    NoteError(error);
}

// Keeps each message once, however often it recurs. A single entry makes OutputFailed true, so the
// next CheckStop ends the recording.
void Recording::NoteError(const std::string& error) {
  if (std::find(errors_.begin(), errors_.end(), error) == errors_.end()) errors_.push_back(error);
}

// The text streams are buffered, so a failed write shows here only once the buffer has been
// flushed, perhaps many lines later.
bool Recording::OutputFailed() const {
  return !errors_.empty() || (trace_ != nullptr && std::ferror(trace_) != 0) ||
         (opl_log_ != nullptr && std::ferror(opl_log_) != 0) ||
         (sound_ != nullptr && sound_->failed()) || (video_ != nullptr && video_->failed());
}

bool Recording::CheckStop(Machine& m) {
  // Once stopped, later calls neither close the outputs nor run the callback again.
  if (stopped_) return true;
  stop_signal_ = os::CaughtStopSignal();
  if (stop_signal_ == 0 && !OutputFailed()) return false;
  // Set before the outputs close, so that OplWrite ignores whatever the machine still sends.
  stopped_ = true;
  stopped_at_ = m.now();
  // CloseOutputs sets trace_ to null; a line still pending would make the next KeyboardRead write
  // to it.
  trace_pending_ = false;
  // A second signal while the video is being completed is counted, not fatal: ffmpeg would
  // complete the video beside its name with no one left to put it in place.
  if (stop_signal_ != 0 && video_ != nullptr) os::CountFurtherStopSignals();
  CloseOutputs(m);
  // Last, so that the callback finds the outputs already completed.
  if (stopped_callback_) stopped_callback_();
  return true;
}

// The video ends on a whole frame, so its length is its own.
std::vector<std::string> Recording::StopReport() const {
  const auto time = [](std::uint64_t dots) {
    // Tenths rounded down, in plain seconds: 1,234 tenths give "123.4 s".
    const std::uint64_t tenths = dots * 10 / kDotClock;
    char text[48];
    std::snprintf(text, sizeof text, "%" PRIu64 ".%" PRIu64 " s", tenths / 10, tenths % 10);
    return std::string(text);
  };
  std::vector<std::string> lines;
  for (const os::NamedFile& f : options_.Outputs()) {
    const bool video = video_ != nullptr && f.path == options_.video_path;
    lines.push_back("stopped: " + f.path + " is complete up to " +
                    time(video ? video_->dots() : stopped_at_));
  }
  // A run without output files still reports where it stopped.
  if (lines.empty()) lines.push_back("stopped at " + time(stopped_at_));
  return lines;
}

void Recording::Retrace(Machine& m, std::uint64_t count) {
  retraces_ = count;
  if (trace_ != nullptr) {
    // Taken now because the line is written only at the next KeyboardRead, when the screen may
    // have changed. If another retrace comes first, it replaces these values and the earlier
    // retrace gets no line.
    pending_screen_crc_ = screen_crc_.Of(m.vga().memory);
    pending_dac_crc_ = trace::DacCrc(m.vga().dac.Entries());
    trace_pending_ = true;
  }
  for (const Screenshot& shot : options_.screenshots)
    if (shot.retrace == count) SaveFrame(m, shot.path);
  if (video_ != nullptr) {
    video_->Frame(m);
    // Counted from the machine's clock, not from `count`, so retraces the program did not wait for
    // move the progress on too.
    if (show_progress_) ShowProgress(m.now() / kDotsPerFrame);
  }
  if (!options_.png_dir.empty()) {
    char name[32];
    // Padded to six digits so that names sort in frame order: retrace 42 gives "/000042.png".
    std::snprintf(name, sizeof name, "/%06" PRIu64 ".png", count);
    // Created at the first frame, so that a run without a frames folder starts no worker threads.
    if (png_frames_ == nullptr) png_frames_ = std::make_unique<PngFrames>();
    std::string error;
    if (!png_frames_->Add(options_.png_dir + name, m.vga().memory, m.vga().dac.Entries(), error))
      NoteError(error);
  }
}

void Recording::KeyboardRead(std::uint8_t code) {
  // Only the first code read after a retrace gets a line; further reads before the next retrace
  // are passed over.
  if (!trace_pending_) return;
  trace_pending_ = false;
  trace::LineBuffer line;
  const std::size_t size =
      trace::TraceLine(line, retraces_, code, pending_screen_crc_, pending_dac_crc_);
  std::fwrite(line, 1, size, trace_);
}

void Recording::OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                         std::uint8_t value) {
  // The sound, video and loudness have been finished by then and can take no more writes. Console
  // text has no such check and goes on after a stop.
  if (stopped_) return;
  if (opl_log_ != nullptr) {
    trace::LineBuffer line;
    const std::size_t size = trace::OplLogLine(line, tick, reg, value);
    std::fwrite(line, 1, size, opl_log_);
  }
  if (sound_ != nullptr) sound_->Write(when, tick, reg, value);
  if (video_ != nullptr) video_->Write(when, reg, value);
  if (loudness_probe_ != nullptr) loudness_probe_->Write(when, reg, value);
}

void Recording::ConsoleWrite(std::string_view utf8) {
  if (console_off_) return;
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void Recording::ReportVideo() const {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(options_.video_path, ec);
  const VideoPreset& p = video_->preset();
  // The rate follows from the retraces each video frame spans: 2 give 70.0863 / 2 = 35.04 fps. The
  // size is in millions of bytes, and 0.0 when it cannot be read.
  std::fprintf(stderr, "%s: %s, %" PRIu64 " frames of %dx%d at %.2f fps (%s), %.1f MB\n",
               options_.video_path.c_str(), DotsAsTime(video_->dots()).c_str(), video_->frames(),
               p.width, p.height, 70.0863 / p.retraces_per_frame, p.name,
               ec ? 0.0 : double(bytes) / 1e6);
}

// The video's sound is levelled under full scale, so only the sound recordings can clip.
std::string Recording::ClippingReport() const {
  return sound_ != nullptr ? sound_->ClippingReport() : "";
}

// Completes every output at the machine's present instant. The video comes last, so the other
// files are already whole while ffmpeg finishes. A failure is noted and the remaining outputs are
// still closed.
void Recording::CloseOutputs(Machine& m) {
  if (png_frames_ != nullptr) {
    std::string error;
    if (!png_frames_->Finish(error)) NoteError(error);
  }
  CloseText(trace_, options_.trace_path, errors_);
  CloseText(opl_log_, options_.opl_log_path, errors_);
  if (sound_ != nullptr) {
    std::string error;
    if (!sound_->Close(m.BusNow(), error)) errors_.push_back(error);
  }
  retraces_in_all_ = m.BusNow().At(kDotClock, kDotsPerFrame) + 1;
  if (loudness_probe_ != nullptr) loudness_ = loudness_probe_->Integrated(m.BusNow());
  if (video_ != nullptr) {
    // Ends the progress line, which was printed without a newline, so the next message does not
    // run into it.
    if (show_progress_) std::fputc('\n', stderr);
    if (stop_signal_ != 0)
      std::fprintf(stderr,
                   "finishing the video: ffmpeg encodes the frames it has been sent and completes "
                   "%s (a second Ctrl+C ends it sooner, with fewer frames)\n",
                   options_.video_path.c_str());
    std::string error;
    if (!video_->Finish(m.BusNow(), error))
      errors_.push_back(error);
    else
      ReportVideo();
  }
}

std::vector<std::string> Recording::Finish(Machine& m) {
  // After a stop, CheckStop has already closed the outputs, and screenshots beyond that point are
  // not reported as missed.
  if (!stopped_) {
    CloseOutputs(m);
    for (const Screenshot& shot : options_.screenshots) {
      // With the last retrace at 500, a screenshot due at 600 is reported; one due at 500 was
      // handled in Retrace.
      if (shot.retrace > retraces_)
        errors_.push_back(shot.path + ": the run ended at retrace " + std::to_string(retraces_) +
                          " and never reached retrace " + std::to_string(shot.retrace));
    }
  }
  // A copy, so a failed flush of standard output appears in the returned list without entering
  // errors_.
  std::vector<std::string> errors = errors_;
  if (std::string error; !os::FlushStandardOutput(error)) errors.push_back(error);
  return errors;
}

}  // namespace pc
