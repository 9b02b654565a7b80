#include "driver/cli/command_line.h"

#include "greeting/title_check.h"
#include "os/arguments.h"
#include "trace/key_script.h"
#include "trace/keys.h"

#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace driver {

using os::Arguments;
using os::ForeignExtension;
using os::ParseDecibels;
using os::ParseWhole;

namespace {

bool ParseKeys(std::string_view list, std::vector<pc::ScriptedKey>& keys, std::string& error) {
  std::span<const char> bad;
  const auto take = [&keys](const trace::ScriptedKey& key) {
    keys.push_back(key);
    return true;
  };
  if (trace::ParseKeyList(list, take, bad)) return true;
  error = "--keys: '" + std::string(bad.begin(), bad.end()) +
          "' is not CODE@N (CODE 0-255, esc or esc-up; N from 1)";
  return false;
}

bool ParseScreenshot(std::string_view text, pc::Screenshot& shot) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return false;
  shot.path = std::string(text.substr(colon + 1));
  return ParseWhole(text.substr(0, colon), shot.retrace) && shot.retrace >= 1;
}

// The value of a two-way option: false for `first`, true for `second`; nothing for anything
// else, with a message.
std::optional<bool> ParseChoice(std::string_view option, Arguments& args, const char* first,
                                const char* second, std::string& error) {
  std::string v;
  if (!args.Value(v, error)) return std::nullopt;
  if (v != first && v != second) {
    error = std::string(option) + ": '" + v + "' is not " + first + " or " + second;
    return std::nullopt;
  }
  return v == second;
}

// A fraction from 0 to 1 written as decimals: "0", "1", "0.35", ".5", "1.0".
bool ParseFraction(std::string_view text, double& value) {
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view decimals =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.size() > 1 || decimals.size() > 6 || whole.size() + decimals.size() == 0) return false;
  if (!whole.empty() && whole != "0" && whole != "1") return false;
  int fraction = 0, scale = 1;
  if (!decimals.empty() && !ParseWhole(decimals, fraction)) return false;
  for (std::size_t i = 0; i < decimals.size(); ++i) scale *= 10;
  value = (whole == "1" ? 1 : 0) + static_cast<double>(fraction) / scale;
  return value <= 1;
}

// --picture-focus X,Y: the point of the photo, as fractions of its width and height, that a
// crop is centred on.
bool ParseFocus(Arguments& args, std::optional<greeting::Focus>& focus, std::string& error) {
  std::string v;
  if (!args.Value(v, error)) return false;
  const auto comma = v.find(',');
  greeting::Focus f;
  if (comma == std::string::npos || !ParseFraction(std::string_view(v).substr(0, comma), f.x) ||
      !ParseFraction(std::string_view(v).substr(comma + 1), f.y)) {
    error = "--picture-focus: '" + v +
            "' is not X,Y with each a fraction of the photo from 0 to 1 (0.5,0.3: the middle "
            "across, near the top)";
    return false;
  }
  focus = f;
  return true;
}

// The options of a person's own greeting: nothing when `arg` is none of them, else whether
// its value was good.
std::optional<bool> ParseGreetingOption(std::string_view arg, Arguments& args, GreetingFiles& g,
                                        std::string& error) {
  std::string* path = arg == "--text"        ? &g.text
                      : arg == "--picture"   ? &g.picture
                      : arg == "--tune"      ? &g.tune
                      : arg == "--card"      ? &g.card
                      : arg == "--save-card" ? &g.save_card
                                             : nullptr;
  if (path != nullptr) return args.Value(*path, error);
  if (arg == "--title") {
    std::string words;
    if (!args.Value(words, error)) return false;
    if (const std::string problem = greeting::CheckTitleWords(words); !problem.empty()) {
      error = "--title: " + problem;
      return false;
    }
    g.title = std::move(words);
    return true;
  }
  if (arg == "--title-on-picture") {
    g.title_on_picture = true;
    return true;
  }
  if (arg == "--wrap" || arg == "--no-wrap") {
    g.text_options.wrap = arg == "--wrap";
    return true;
  }
  if (arg == "--center") {
    g.text_options.center = true;
    return true;
  }
  if (arg == "--picture-fit") {
    const auto pad = ParseChoice(arg, args, "crop", "pad", error);
    if (pad) g.picture_options.fit = *pad ? greeting::Fit::kPad : greeting::Fit::kCrop;
    return pad.has_value();
  }
  if (arg == "--picture-dither") {
    const auto none = ParseChoice(arg, args, "diffusion", "none", error);
    if (none)
      g.picture_options.dither = *none ? greeting::Dither::kNone : greeting::Dither::kDiffusion;
    return none.has_value();
  }
  if (arg == "--picture-style") {
    const auto natural = ParseChoice(arg, args, "readable", "natural", error);
    if (natural)
      g.picture_options.style = *natural ? greeting::Style::kNatural : greeting::Style::kReadable;
    return natural.has_value();
  }
  if (arg == "--picture-focus") return ParseFocus(args, g.picture_options.focus, error);
  return std::nullopt;
}

}  // namespace

const char* UsageText() {
  return R"(Usage: vesna [options] [FILE.vesna]
An 8 March greeting intro on an emulated 256-colour PC with an OPL2 FM chip.

Without options the intro runs in a window with sound. Escape leaves the scenes that allow it
(the last scene only ends with Escape); Alt+Enter or F11 toggles fullscreen; Space or P
pauses; F12 saves the frame on show as vesna-NNN.png (320x200) and vesna-NNN-4x3.png.

  --fullscreen        start in fullscreen
  --scale N           window size: N times 320x240 (default 3)
  --mute              no sound device
  --volume DB         the sound's volume, -40 to +6 dB (default 0), for the sound device
                      and the recordings; samples it drives past full scale are counted
  --headless          no window and no sound device: run on the virtual clock as fast as the
                      CPU allows; Escape is pressed at retrace 6200 unless --keys has one,
                      and, so that every run ends, again once the keys are over: at 6200 or
                      at the retrace after the last key, whichever is later
  --keys LIST         scripted keys, comma-separated CODE@N: CODE is 0-255, esc (1) or
                      esc-up (129), sent at the start of the retrace at which WaitRetrace
                      call N returns
  --trace FILE        one line per WaitRetrace call: N CODE SCREEN-CRC DAC-CRC
  --opl-log FILE      one line per OPL2 register write: TICK REGISTER VALUE
  --wav FILE          record the sound: 16-bit PCM mono at 49,716 Hz
  --vgm FILE          record the register stream as VGM 1.51 (YM3812); VGM players loop it
                      from the tune's first repeat
  --screenshot N:FILE.png   save the frame of retrace N (repeatable)
  --png-dir DIR       save every frame as DIR/NNNNNN.png (an earlier run's frames there
                      are removed first)
  --video FILE        record the intro with its sound as FILE.mp4 or FILE.webm through
                      ffmpeg, headless; it ends with Escape at retrace 6200 unless --keys
                      has one (the greeting text has scrolled off by then). It opens with
                      the picture and the first lines of the words on it for a second, the
                      still messengers show; the sound is levelled to about -16 LUFS
                      (--volume on top)
  --preset NAME       the video's size: message (the default: 800x600 at 35.04 fps, under
                      16 MB for messengers and mail), hd (1440x1080 at 70.09 fps, to keep)
                      or exact (1600x1200 at 70.09 fps, every pixel a 5x6 block)
  --video-cover words|none   open the video with the words on the picture (default), or
                      with the bare picture as its first frame and no second before the run
  --short             the burning logo, the tunnel and the hearts two seconds each, so the
                      words rise within seconds and the whole runs about half as long
                      (Escape pressed for you; with the window and with every recording)
  --dump-data DIR     write the data in use (the built-in items, or your own from the
                      options below) into DIR and exit

Your own greeting (with the window, --headless and every recording, --video included):
  --text FILE         your words instead of the built-in text (- reads them from standard
                      input): UTF-8 (or UTF-16), in Latin with its accents (Vietnamese
                      too), Greek, Cyrillic, Georgian, Armenian, Chinese, Japanese or
                      Korean (these three two cells wide), with hearts, flowers and smiles;
                      at most 224 cells of different characters, 40 cells a line (longer
                      lines wrap) and 2,000 lines; a headless run's Escape then comes when
                      your text has
                      scrolled off (retrace 6200 for the built-in text, 64 retraces more or
                      less for each line more or less)
  --no-wrap           refuse lines longer than 40 characters instead of breaking them at a
                      space (a word longer than a line with a hyphen), as --wrap does
  --center            put each line of the text in the middle of the screen
  --picture FILE      your photo (PNG, JPEG or BMP) instead of the lilies, scaled to fill the
                      4:3 screen and reduced to 255 colours
  --picture-fit crop|pad      crop a picture of another shape (default) or show it whole
                      on black bars
  --picture-focus X,Y the point the crop keeps in the middle, as fractions of the photo's
                      width and height (default: the centre; for an upright photo a
                      third of the way down, where faces are)
  --picture-style readable|natural   tone down bright parts so that the white text stands
                      out (default), or keep the photo's colours as they are
  --picture-dither diffusion|none   error diffusion (default) or none
  --title TEXT        your words instead of "8 Марта" in the burning logo and on the lilies,
                      in any script the text may use and Chinese, Japanese or Korean too:
                      one line, or two with a line break in TEXT; at most 48 characters
  --title-on-picture  draw the title on your own --picture as well
  --tune FILE.rad     a Reality AdLib Tracker 1.0 module instead of the built-in tune
  --save-card FILE.vesna      keep the text, title, picture and tune in use in one file and exit
  --card FILE.vesna   play a greeting kept with --save-card; --text, --picture and --tune
                      replace its items (a card named alone, without --card, is the same)

  -h, --help, --version  print this text or the version and exit

Exit status: 0 after the intro has run; 1 when an output cannot be written (the run stops at the
first failure), a screenshot's retrace never comes or there is no display; 2 for a mistake on
the command line or in a greeting's text, picture, tune or card; 128 + the signal when SIGINT,
SIGTERM or SIGHUP stopped the run (every file is then complete up to that moment).
)";
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
  Options o;
  o.session.vgm_tags = {.track = "8 March", .game = "vesna", .date = "2026", .converter = "vesna"};
  Arguments args(argc, argv);
  std::string_view arg;
  bool video_cover_named = false;
  while (args.Next(arg)) {
    auto value = [&](std::string& out) { return args.Value(out, error); };
    std::string v;
    if (arg == "--headless")
      o.headless = true;
    else if (arg == "--fullscreen")
      o.fullscreen = true;
    else if (arg == "--mute")
      o.mute = true;
    else if (arg == "--help" || arg == "-h")
      o.help = true;
    else if (arg == "--version")
      o.version = true;
    else if (arg == "--short")
      o.short_run = true;
    else if (arg == "--scale") {
      if (!value(v)) return std::nullopt;
      if (!ParseWhole(std::string_view(v), o.scale) || o.scale < 1 || o.scale > 16) {
        error = "--scale: '" + v + "' is not a whole number from 1 to 16";
        return std::nullopt;
      }
    } else if (arg == "--volume") {
      if (!value(v)) return std::nullopt;
      if (!ParseDecibels(v, o.session.volume_tenths)) {
        error = "--volume: '" + v + "' is not a number of decibels from -40 to +6";
        return std::nullopt;
      }
    } else if (arg == "--keys") {
      if (!value(v) || !ParseKeys(v, o.session.keys, error)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      pc::Screenshot shot;
      if (!ParseScreenshot(v, shot)) {
        error = "--screenshot: '" + v + "' is not N:FILE.png with N from 1";
        return std::nullopt;
      }
      if (error = ForeignExtension("--screenshot", shot.path, "png"); !error.empty())
        return std::nullopt;
      o.session.screenshots.push_back(shot);
    } else if (arg == "--trace") {
      if (!value(o.session.trace_path)) return std::nullopt;
    } else if (arg == "--opl-log") {
      if (!value(o.session.opl_log_path)) return std::nullopt;
    } else if (arg == "--wav") {
      if (!value(o.session.wav_path)) return std::nullopt;
    } else if (arg == "--vgm") {
      if (!value(o.session.vgm_path)) return std::nullopt;
    } else if (arg == "--png-dir") {
      if (!value(o.session.png_dir)) return std::nullopt;
    } else if (arg == "--video") {
      if (!value(o.session.video_path)) return std::nullopt;
      o.headless = true;
    } else if (arg == "--preset") {
      if (!value(v)) return std::nullopt;
      if ((o.session.video_preset = pc::FindVideoPreset(v)) == nullptr) {
        error = "--preset: '" + v + "' is not " + pc::VideoPresetNames();
        return std::nullopt;
      }
    } else if (arg == "--video-cover") {
      const auto none = ParseChoice(arg, args, "words", "none", error);
      if (!none) return std::nullopt;
      o.video_cover = *none ? CoverStyle::kPicture : CoverStyle::kWords;
      video_cover_named = true;
    } else if (arg == "--dump-data") {
      if (!value(o.dump_dir)) return std::nullopt;
    } else if (const auto matched = ParseGreetingOption(arg, args, o.greeting, error)) {
      if (!*matched) return std::nullopt;
    } else if (!arg.empty() && arg[0] != '-' && o.greeting.card.empty()) {
      o.greeting.card = arg;  // a card opened from a file manager comes without its option
    } else if (!arg.empty() && arg[0] != '-') {
      error = "'" + std::string(arg) + "': one card only (another file needs its option)";
      return std::nullopt;
    } else {
      error = "unknown option '" + std::string(arg) + "' (see --help)";
      return std::nullopt;
    }
  }
  for (const auto& [option, path, own] :
       {std::tuple{"--wav", &o.session.wav_path, "wav"}, {"--vgm", &o.session.vgm_path, "vgm"}}) {
    if (error = ForeignExtension(option, *path, own); !error.empty()) return std::nullopt;
  }
  if (const std::string& video = o.session.video_path;
      !video.empty() && !video.ends_with(".mp4") && !video.ends_with(".webm")) {
    error = "--video: '" + video + "' is not named .mp4 or .webm, the formats it records";
    return std::nullopt;
  }
  for (const auto& [option, named] : {std::pair{"--preset", o.session.video_preset != nullptr},
                                      {"--video-cover", video_cover_named}}) {
    if (named && o.session.video_path.empty()) {
      error = std::string(option) + " goes with --video";
      return std::nullopt;
    }
  }
  if (o.greeting.title_on_picture && !o.greeting.title) {
    error = "--title-on-picture goes with --title";
    return std::nullopt;
  }
  if (o.headless) o.session.escape_at = trace::kHeadlessEscapeRetrace;
  return o;
}

}  // namespace driver
