#include "tools/radplay/options.h"

#include "os/arguments.h"
#include "os/command_line.h"

#include <filesystem>
#include <set>
#include <string_view>

namespace radplay {
namespace {

using os::CommandLine;
using os::ParseWhole;

// Seconds with up to three decimals, kept as whole milliseconds so no floating point reaches
// the clock.
bool ParseSeconds(std::string_view text, std::uint64_t& ms) {
  const auto dot = text.find('.');
  std::uint64_t whole = 0, fraction = 0;
  if (!ParseWhole(text.substr(0, dot), whole) || whole > 1'000'000) return false;
  if (dot != std::string_view::npos) {
    const std::string_view digits = text.substr(dot + 1);
    if (digits.empty() || digits.size() > 3 || !ParseWhole(digits, fraction)) return false;
    for (std::size_t i = digits.size(); i < 3; ++i) fraction *= 10;
  }
  ms = whole * 1000 + fraction;
  return ms > 0;
}

// Where each module's recording goes: a folder (an existing one, or a name ending in /) holds
// one file a module, named after it.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && (path.back() == '/' || std::filesystem::is_directory(path, ec));
}

// Two modules of one name would be recorded into one file.
std::string SameNames(const std::vector<std::string>& paths) {
  std::set<std::string> names;
  for (const std::string& path : paths)
    if (!names.insert(std::filesystem::path(path).stem().string()).second)
      return "two modules are named " + std::filesystem::path(path).stem().string() +
             ": their recordings would be one file";
  return {};
}

// The checks that need the whole command line.
bool CheckTogether(const Options& o, bool loops_given, std::string& error) {
  const bool records = !o.wav_path.empty() || !o.vgm_path.empty() || !o.opl_log_path.empty();
  if (int(o.ticks.has_value()) + int(o.milliseconds.has_value()) + int(loops_given) > 1)
    error = "--ticks, --seconds and --loops cannot be used together";
  else if (o.headless && loops_given && o.loops == 0)
    error =
        "--loops 0 plays until stopped, and nothing stops a headless run: give --seconds S "
        "or --ticks N";
  else if (o.info && (records || o.headless || o.ticks || o.milliseconds || loops_given))
    error = "--info describes the modules and plays nothing: give it only the files";
  else if (o.wav_rate != 0 && o.wav_path.empty())
    error = "--rate is the WAV file's sample rate: give --wav FILE with it";
  else if (o.module_paths.size() > 1 && !o.opl_log_path.empty())
    error = "--opl-log records one module; give one file";
  else if (o.module_paths.size() > 1 && !o.wav_path.empty() && !IsFolder(o.wav_path))
    error = "--wav: with several modules give a folder (out/), which gets one WAV a module";
  else if (o.module_paths.size() > 1 && !o.vgm_path.empty() && !IsFolder(o.vgm_path))
    error = "--vgm: with several modules give a folder (out/), which gets one VGM a module";
  else if (const std::string same = SameNames(o.module_paths);
           (IsFolder(o.wav_path) || IsFolder(o.vgm_path)) && !same.empty())
    error = same;
  else if (o.module_paths.empty() && !o.help && !o.version)
    error = "no module given (see --help)";
  else if (const std::string wrong = os::ForeignExtension("--wav", o.wav_path, "wav");
           !wrong.empty() && !IsFolder(o.wav_path))
    error = wrong;
  else if (const std::string other = os::ForeignExtension("--vgm", o.vgm_path, "vgm");
           !other.empty() && !IsFolder(o.vgm_path))
    error = other;
  return error.empty();
}

constexpr const char* kOpening =
    R"(Usage: radplay [--headless] FILE... [--wav FILE [--rate HZ]] [--vgm FILE] [--opl-log FILE]
               [--loops N | --ticks N | --seconds S] [--mute] [--volume DB]
       radplay --info FILE...
Plays a Reality AdLib Tracker 1.0 module on an emulated OPL2 chip.
)";

constexpr const char* kClosing =
    R"(By default one pass of the song is played: until the order list first comes back to a position
it has played, at most 10 minutes. A module's description, if it has one, is printed before it
plays, and a VGM file keeps it in its notes. Several files are played in turn; one that cannot
be played is skipped with a line saying why. While it plays: Space or P pauses and goes on;
+ and - make it 2 dB louder or quieter; the left and right arrows step back or on through the
order list; 1-9 mute that channel or bring it back; N or Enter goes on to the next file; Q,
Escape or Ctrl+C stops, with the chip silenced and the files complete. The volume and the
muted channels change what you hear only: a recording keeps every channel at --volume.
With several files, --wav and --vgm name a folder (out/: made when missing), which gets a
recording of each file under its name (song.rad: out/song.wav).

Exit status: 0 played; 1 a file cannot be read or is not a valid module, an output cannot be
written, or there is no sound device (without --mute or --headless); 2 a mistake on the command
line; 128 + the signal when SIGINT, SIGTERM or SIGHUP stopped it (every file is then complete
up to that moment).
)";

void Declare(CommandLine& line, Options& o, bool& loops_given) {
  line.HelpAndVersion(o.help, o.version);
  line.Flag("--headless", o.headless,
            "no sound device: play on the virtual clock as fast as the CPU allows");
  line.Recordings(o.wav_path, o.vgm_path, o.opl_log_path);
  line.Value("--loops", "N",
             "play N passes of the song (default 1; 0: until stopped, so not with --headless); "
             "a VGM file loops where the song does",
             [&o, &loops_given](const std::string& value) {
               loops_given = true;
               return ParseWhole(value, o.loops) && o.loops <= 1'000'000
                          ? std::string()
                          : "--loops: '" + value +
                                "' is not a whole number of passes (0: until stopped)";
             });
  line.Value("--ticks", "N", "play exactly N timer ticks (18.2 a second)",
             [&o](const std::string& value) {
               std::uint64_t n = 0;
               if (!ParseWhole(value, n) || n == 0)
                 return "--ticks: '" + value + "' is not a positive whole number";
               o.ticks = n;
               return std::string();
             });
  line.Value("--seconds", "S", "play S seconds, up to three decimals",
             [&o](const std::string& value) {
               std::uint64_t ms = 0;
               if (!ParseSeconds(value, ms))
                 return "--seconds: '" + value +
                        "' is not a number of seconds above 0 with at most three decimals";
               o.milliseconds = ms;
               return std::string();
             });
  line.Flag("--info", o.info,
            "print each module's length, order list, patterns, instruments, speed and "
            "description, and play nothing");
  line.Value("--rate", "HZ",
             "the WAV file's sample rate: 44100 or 48000, converted from the chip's 49,716 Hz "
             "(default: the chip's own)",
             [&o](const std::string& value) {
               if (value != "44100" && value != "48000")
                 return "--rate: '" + value + "' is not 44100 or 48000";
               o.wav_rate = value == "44100" ? 44'100 : 48'000;
               return std::string();
             });
  line.Flag("--mute", o.mute, "real time without sound");
  line.Volume(o.volume_tenths);
  line.Operands(o.module_paths);
}

}  // namespace

std::string RecordingPath(const std::string& option_path, const std::string& module_path,
                          const char* extension) {
  if (!IsFolder(option_path)) return option_path;
  return (std::filesystem::path(option_path) / std::filesystem::path(module_path).stem()).string() +
         extension;
}

std::string UsageText() {
  Options o;
  bool loops_given = false;
  CommandLine line(kOpening, kClosing);
  Declare(line, o, loops_given);
  return line.Help();
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
  Options o;
  bool loops_given = false;
  CommandLine line(kOpening, kClosing);
  Declare(line, o, loops_given);
  if (!line.Parse(argc, argv, error) || !CheckTogether(o, loops_given, error)) return std::nullopt;
  return o;
}

}  // namespace radplay
