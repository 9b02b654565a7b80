// What both hosts do for a run besides pacing and showing: scripted keys, the retrace trace,
// screenshots, the OPL2 register log, the sound recordings and the console.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "os/distinct_files.h"
#include "pc/host.h"
#include "pc/hosts/record/sound_recorder.h"
#include "pc/hosts/record/video_recorder.h"
#include "trace/key_script.h"

namespace pc {

using trace::ScriptedKey;

struct Screenshot {
  std::uint64_t retrace = 0;
  std::string path;
};

struct SessionOptions {
  std::vector<ScriptedKey> keys;
  std::vector<Screenshot> screenshots;
  std::string trace_path;
  std::string opl_log_path;
  std::string wav_path;
  std::string vgm_path;
  Gd3Tags vgm_tags;  // the program's own: pc/ names no program
  // The VGM file's loop, in PIT ticks (see SoundRecorder::LoopVgm); from 0: none.
  std::uint64_t vgm_loop_from = 0;
  std::uint64_t vgm_loop_to = 0;
  std::string png_dir;
  std::string video_path;
  const VideoPreset* video_preset = nullptr;  // none: exact
  std::uint64_t video_frames = 0;  // how many retraces the recorded run lasts, for its progress
  double video_levelling_db = 0;   // brings the video's sound to kVideoLoudness
  VideoCover video_cover;
  // Measures the sound's loudness (a run ahead of the video's, for its levelling).
  bool measure_loudness = false;
  int volume_tenths = 0;  // the recordings' gain, in tenths of a decibel
  // The end of a run that is not ended by hand; 0: none. Escape is pressed here if the script
  // has none, and here or after the script's last key, whichever is later, in any case.
  std::uint64_t escape_at = 0;

  // Every file or folder the run writes, named by its option.
  std::vector<NamedFile> Outputs() const;
};

class Session : public Host {
 public:
  Session() = default;
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens every output file; false with a message naming the file when one cannot be opened.
  bool Open(const SessionOptions& options, std::string& error);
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

  void RetraceCaught(Machine& m, std::uint64_t count) override;
  void KeyboardRead(Machine& m, std::uint8_t code) override;
  void OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                std::uint8_t value) override;
  void ConsoleWrite(std::string_view utf8) override;

  std::uint64_t retraces_caught() const { return retraces_; }
  // After Finish: the retraces the run has lasted, waited for or not.
  std::uint64_t retraces_in_all() const { return retraces_in_all_; }
  // After Finish, with measure_loudness: the run's integrated loudness in LUFS.
  double loudness() const { return loudness_; }

 protected:
  // The recording has stopped: a host that keeps pace with the wall clock runs the rest of the
  // run at full speed.
  virtual void Stopping() {}

 private:
  bool OpenOutputs(std::string& error);
  bool OutputFailed() const;
  void CloseOutputs(Machine& m);
  void SaveFrame(Machine& m, const std::string& path);
  void NoteError(const std::string& error);
  void ShowProgress(std::uint64_t count) const;
  void ReportVideo() const;

  SessionOptions options_;
  trace::KeyScript keys_;  // over options_.keys
  std::uint64_t retraces_ = 0;
  std::FILE* trace_ = nullptr;
  std::FILE* opl_log_ = nullptr;
  bool trace_pending_ = false;
  std::uint32_t pending_screen_crc_ = 0;
  std::uint32_t pending_dac_crc_ = 0;
  std::unique_ptr<SoundRecorder> sound_;
  std::unique_ptr<VideoRecorder> video_;
  std::unique_ptr<LoudnessProbe> loudness_probe_;
  double loudness_ = 0;
  std::uint64_t retraces_in_all_ = 0;
  bool show_progress_ = false;
  bool console_is_output_ =
      false;  // standard output is one of the files: the console is kept off it
  std::vector<std::string> errors_;
  std::vector<std::string> created_;  // the files Open made, in order
  bool stopped_ = false;
  int stop_signal_ = 0;
  std::uint64_t stopped_at_ = 0;  // the dot at which the recording stopped
};

}  // namespace pc
