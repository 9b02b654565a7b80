// The recordings of a run, which every host holds and calls: the retrace trace, screenshots and
// frames, the OPL2 register log, the sound (WAV, VGM), the video and the sound's loudness; and
// the console's text on standard output, unless that is one of the files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/record/png_frames.h"
#include "hosts/record/screen_crc_cache.h"
#include "hosts/record/sound_recorder.h"
#include "hosts/record/video_recorder.h"
#include "hosts/run_options.h"
#include "pc/clock.h"

namespace pc {

class Machine;

class Recording {
 public:
  // `stopped` is called once, when the recording stops before the run's end (see CheckStop).
  explicit Recording(std::function<void()> stopped = {}) : stopped_callback_(std::move(stopped)) {}
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Opens every output file; false with a message naming the file when one cannot be opened.
  bool Open(const RunOptions& options, std::string& error);
  // Removes the outputs Open has made, for a run that will not start; the names of those removed.
  std::string RemoveOutputs();
  // Ends the recording here when a stop signal has come or an output has failed: every output
  // is completed as it stands and nothing more is recorded. True from then on. Called at every
  // retrace; a host without retraces calls it as often itself.
  bool CheckStop(Machine& m);
  // The signal that stopped the run, 0 if none did.
  int stop_signal() const { return stop_signal_; }
  // After a stop by a signal, one line per output: "stopped: FILE is complete up to S s".
  std::vector<std::string> StopReport() const;
  // Completes the files after the run. Returns every problem met, one line each.
  std::vector<std::string> Finish(Machine& m);
  // After Finish: "" unless the volume made the recorded sound clip.
  std::string ClippingReport() const;

  // At the start of retrace `count`, while recording: the screen as the trace line will give
  // it, the screenshots and frames due, the video's frame.
  void Retrace(Machine& m, std::uint64_t count);
  // Port 60h gave `code`: the trace line of the retrace it follows.
  void KeyboardRead(std::uint8_t code);
  void OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg, std::uint8_t value);
  void ConsoleWrite(std::string_view utf8);

  std::uint64_t retraces_caught() const { return retraces_; }
  // After Finish: the retraces the run has lasted, waited for or not.
  std::uint64_t retraces_in_all() const { return retraces_in_all_; }
  // The video's bitrate when it is sized for messages (from the length, to fit), else 0.
  std::uint32_t message_video_bits() const {
    return video_ != nullptr && SizedForMessages(video_->preset()) ? video_->video_bits_per_second()
                                                                   : 0;
  }
  // After Finish, with measure_loudness: the run's integrated loudness in LUFS.
  double loudness() const { return loudness_; }

 private:
  bool OpenOutputs(std::string& error);
  bool OutputFailed() const;
  void CloseOutputs(Machine& m);
  void SaveFrame(Machine& m, const std::string& path);
  void NoteError(const std::string& error);
  void ShowProgress(std::uint64_t count) const;
  void ReportVideo() const;

  RunOptions options_;
  std::function<void()> stopped_callback_;
  std::uint64_t retraces_ = 0;
  std::FILE* trace_ = nullptr;
  std::FILE* opl_log_ = nullptr;
  bool trace_pending_ = false;
  std::uint32_t pending_screen_crc_ = 0;
  ScreenCrcCache screen_crc_;
  std::uint32_t pending_dac_crc_ = 0;
  std::unique_ptr<SoundRecorder> sound_;
  std::unique_ptr<VideoRecorder> video_;
  std::unique_ptr<LoudnessProbe> loudness_probe_;
  std::unique_ptr<PngFrames> png_frames_;  // with --png-dir, from the first frame
  double loudness_ = 0;
  std::uint64_t retraces_in_all_ = 0;
  bool show_progress_ = false;
  bool console_off_ = false;  // quiet, or standard output is one of the files
  std::vector<std::string> errors_;
  std::vector<std::string> created_;  // the files Open made, in order
  bool stopped_ = false;
  int stop_signal_ = 0;
  std::uint64_t stopped_at_ = 0;  // the dot at which the recording stopped
};

}  // namespace pc
