#include "tools/radplay/options.h"

#include "os/arguments.h"

#include <string_view>

namespace radplay {
namespace {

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
  else if (o.module_paths.size() > 1 && records)
    error = "--wav, --vgm and --opl-log record one module; give one file";
  else if (o.module_paths.empty() && !o.help && !o.version)
    error = "no module given (see --help)";
  else if (const std::string wrong = os::ForeignExtension("--wav", o.wav_path, "wav");
           !wrong.empty())
    error = wrong;
  else if (const std::string other = os::ForeignExtension("--vgm", o.vgm_path, "vgm");
           !other.empty())
    error = other;
  return error.empty();
}

}  // namespace

const char* UsageText() {
  return R"(Usage: radplay [--headless] FILE... [--wav F] [--vgm F] [--opl-log F]
               [--loops N | --ticks N | --seconds S] [--mute] [--volume DB]
       radplay --info FILE...
Plays a Reality AdLib Tracker 1.0 module on an emulated OPL2 chip.

  --headless     no sound device: play on the virtual clock as fast as the CPU allows
  --wav F        record the sound: 16-bit PCM mono at 49,716 Hz
  --vgm F        record the register stream as VGM 1.51 (YM3812)
  --opl-log F    one line per register write: TICK REGISTER VALUE (TICK 0: outside a tick)
  --loops N      play N passes of the song (default 1; 0: until stopped, so not with
                 --headless); a VGM file loops where the song does
  --ticks N      play exactly N timer ticks (18.2 a second)
  --seconds S    play S seconds, up to three decimals
  --info         print each module's length, order list, patterns, instruments, speed and
                 description, and play nothing
  --mute         real time without sound
  --volume DB    the volume, -40 to +6 dB (default 0), live and in the WAV file; samples it
                 drives past full scale are counted
By default one pass of the song is played: until the order list first comes back to a position
it has played, at most 10 minutes. A module's description, if it has one, is printed before it
plays, and a VGM file keeps it in its notes. Several files are played in turn; one that cannot
be played is skipped with a line saying why. Space or P pauses and goes on; N or Enter goes on
to the next file; Escape or Ctrl+C stops, with the chip silenced and the files complete.
Exit status: 0 played; 1 a file cannot be read or is not a valid module, an output cannot be
written, or there is no sound device (without --mute or --headless); 2 a mistake on the command
line; 128 + the signal when SIGINT, SIGTERM or SIGHUP stopped it (every file is then complete
up to that moment).
)";
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
  Options o;
  bool loops_given = false;
  os::Arguments args(argc, argv);
  std::string_view arg;
  while (args.Next(arg)) {
    auto value = [&](std::string& out) { return args.Value(out, error); };
    std::string v;
    if (arg == "--headless")
      o.headless = true;
    else if (arg == "--mute")
      o.mute = true;
    else if (arg == "--help" || arg == "-h")
      o.help = true;
    else if (arg == "--version")
      o.version = true;
    else if (arg == "--info")
      o.info = true;
    else if (arg == "--wav") {
      if (!value(o.wav_path)) return std::nullopt;
    } else if (arg == "--vgm") {
      if (!value(o.vgm_path)) return std::nullopt;
    } else if (arg == "--opl-log") {
      if (!value(o.opl_log_path)) return std::nullopt;
    } else if (arg == "--volume") {
      if (!value(v)) return std::nullopt;
      if (!os::ParseDecibels(v, o.volume_tenths)) {
        error = "--volume: '" + v + "' is not a number of decibels from -40 to +6";
        return std::nullopt;
      }
    } else if (arg == "--ticks") {
      std::uint64_t n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseWhole(v, n) || n == 0) {
        error = "--ticks: '" + v + "' is not a positive whole number";
        return std::nullopt;
      }
      o.ticks = n;
    } else if (arg == "--seconds") {
      std::uint64_t ms = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseSeconds(v, ms)) {
        error = "--seconds: '" + v +
                "' is not a number of seconds above 0 with at most three "
                "decimals";
        return std::nullopt;
      }
      o.milliseconds = ms;
    } else if (arg == "--loops") {
      if (!value(v)) return std::nullopt;
      if (!ParseWhole(v, o.loops) || o.loops > 1'000'000) {
        error = "--loops: '" + v + "' is not a whole number of passes (0: until stopped)";
        return std::nullopt;
      }
      loops_given = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option '" + std::string(arg) + "' (see --help)";
      return std::nullopt;
    } else {
      o.module_paths.emplace_back(arg);
    }
  }
  if (!CheckTogether(o, loops_given, error)) return std::nullopt;
  return o;
}

}  // namespace radplay
