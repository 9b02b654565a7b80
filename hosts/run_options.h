// What a run is given: its scripted keys and its end, and the files it records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/record/sound_recorder.h"
#include "hosts/record/video_recorder.h"
#include "os/distinct_files.h"
#include "trace/keys.h"

namespace pc {

using trace::ScriptedKey;

struct Screenshot {
  std::uint64_t retrace = 0;
  std::string path;
};

struct RunOptions {
  std::vector<ScriptedKey> keys;
  // The end of a run that is not ended by hand; 0: none. Escape is pressed here if the script
  // has none, and here or after the script's last key, whichever is later, in any case.
  std::uint64_t escape_at = 0;

  std::vector<Screenshot> screenshots;
  std::string trace_path;
  std::string opl_log_path;
  std::string wav_path;
  std::uint32_t wav_rate = 0;  // the WAV file's sample rate; 0: the chip's own
  std::string vgm_path;
  Gd3Tags vgm_tags;  // the program's own: pc/ names no program
  // The VGM file's loop, in PIT ticks (see SoundRecorder::LoopVgm); from 0: none.
  std::uint64_t vgm_loop_from = 0;
  std::uint64_t vgm_loop_to = 0;
  std::string png_dir;
  std::string video_path;
  const VideoPreset* video_preset = nullptr;  // none: message
  std::uint64_t video_frames = 0;  // how many retraces the recorded run lasts, for its progress
  double video_levelling_db = 0;   // brings the video's sound to kVideoLoudness
  VideoCover video_cover;
  std::uint32_t video_bits_per_second = 0;  // 0: the preset's, or from the length
  // Measures the sound's loudness (a run ahead of the video's, for its levelling).
  bool measure_loudness = false;
  int volume_tenths = 0;  // the recordings' gain, in tenths of a decibel
  // What the program prints is left out (a rehearsal's run).
  bool quiet = false;

  // Every file or folder the run writes, named by its option.
  std::vector<os::NamedFile> Outputs() const;
};

}  // namespace pc
