// The command line of radplay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace radplay {

struct Options {
  bool headless = false;
  bool mute = false;
  bool help = false;
  bool version = false;
  bool info = false;                      // describe the modules instead of playing them
  std::vector<std::string> module_paths;  // played in turn
  std::string wav_path;
  std::uint32_t wav_rate = 0;  // --rate: 44,100 or 48,000; 0: the chip's own 49,716 Hz
  std::string vgm_path;
  std::string opl_log_path;
  int volume_tenths = 0;                      // the gain, in tenths of a decibel
  std::optional<std::uint64_t> ticks;         // exactly this many ticks
  std::optional<std::uint64_t> milliseconds;  // or this much virtual time
  std::uint64_t loops = 1;                    // or passes of the song; 0: until stopped
};

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);

// The file a module's recording goes to: `option_path` itself, or for a folder the module's
// name with `extension` (".wav") in it.
std::string RecordingPath(const std::string& option_path, const std::string& module_path,
                          const char* extension);
std::string UsageText();

}  // namespace radplay
