#include "driver/cli/command_line.h"

#include "data/shelf.h"
#include "greeting/title_check.h"
#include "os/arguments.h"
#include "os/command_line.h"
#include "trace/key_script.h"
#include "trace/keys.h"

#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace driver {

using os::CommandLine;
using os::ForeignExtension;
using os::ParseWhole;

namespace {

std::string ParseKeys(std::string_view list, std::vector<pc::ScriptedKey>& keys) {
  std::span<const char> bad;
  const auto take = [&keys](const trace::ScriptedKey& key) {
    keys.push_back(key);
    return true;
  };
  if (trace::ParseKeyList(list, take, bad)) return "";
  return "--keys: '" + std::string(bad.begin(), bad.end()) +
         "' is not CODE@N (CODE 0-255, esc or esc-up; N from 1)";
}

bool ParseScreenshot(std::string_view text, pc::Screenshot& shot) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return false;
  shot.path = std::string(text.substr(colon + 1));
  return ParseWhole(text.substr(0, colon), shot.retrace) && shot.retrace >= 1;
}

// The value of a two-way option: false for `first`, true for `second`; nothing for anything
// else, with a message.
std::string ParseChoice(const std::string& option, const std::string& value, const char* first,
                        const char* second, bool& chosen) {
  if (value != first && value != second)
    return option + ": '" + value + "' is not " + first + " or " + second;
  chosen = value == second;
  return "";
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
std::string ParseFocus(const std::string& value, std::optional<greeting::Focus>& focus) {
  const auto comma = value.find(',');
  greeting::Focus f;
  if (comma == std::string::npos || !ParseFraction(std::string_view(value).substr(0, comma), f.x) ||
      !ParseFraction(std::string_view(value).substr(comma + 1), f.y))
    return "--picture-focus: '" + value +
           "' is not X,Y with each a fraction of the photo from 0 to 1 (0.5,0.3: the middle "
           "across, near the top)";
  focus = f;
  return "";
}

constexpr const char* kOpening = R"(Usage: vesna [options] [FILE.vesna]
An 8 March greeting intro on an emulated 256-colour PC with an OPL2 FM chip.

Without options the intro runs in a window with sound. Escape leaves the scenes that allow it
(the last scene only ends with Escape); Alt+Enter or F11 toggles fullscreen; Space or P
pauses; F12 saves the frame on show as vesna-NNN.png (320x200) and vesna-NNN-4x3.png.
)";

constexpr const char* kClosing =
    R"(Exit status: 0 after the intro has run; 1 when an output cannot be written (the run stops at the
first failure), a screenshot's retrace never comes or there is no display; 2 for a mistake on
the command line or in a greeting's text, picture, tune or card; 128 + the signal when SIGINT,
SIGTERM or SIGHUP stopped the run (every file is then complete up to that moment).
)";

// A two-way option setting `field` to `second_value` when its value is `second`.
template <class T>
void Choice(CommandLine& line, const std::string& name, const char* first, const char* second,
            T& field, T first_value, T second_value, const char* help) {
  line.Value(name, std::string(first) + "|" + second, help, [=, &field](const std::string& value) {
    bool chosen = false;
    std::string problem = ParseChoice(name, value, first, second, chosen);
    if (problem.empty()) field = chosen ? second_value : first_value;
    return problem;
  });
}

// What is only named on the command line, taken once all of it has been read.
struct Named {
  std::vector<std::string> cards;  // files without an option
  bool wrap = false;
  bool no_wrap = false;
  bool video_cover = false;
};

void DeclareGreeting(CommandLine& line, GreetingFiles& g, Named& named) {
  line.Section(
      "Your own greeting (with the window, --headless and every recording, --video included)");
  line.Path("--text", "FILE", g.text,
            "your words instead of the built-in text (- reads them from standard input): UTF-8 "
            "(or UTF-16), in Latin with its accents (Vietnamese too), Greek, Cyrillic, "
            "Georgian, Armenian, Chinese, Japanese or Korean (these three two cells wide), with "
            "hearts, flowers and smiles; at most 224 cells of different characters, 40 cells a "
            "line (longer lines wrap) and 2,000 lines; a headless run's Escape then comes when "
            "your text has scrolled off (retrace 6200 for the built-in text, 64 retraces more or "
            "less for each line more or less)");
  line.Flag("--no-wrap", named.no_wrap,
            "refuse lines longer than 40 characters instead of breaking them at a space (a word "
            "longer than a line with a hyphen), as --wrap, the default, does");
  line.Flag("--wrap", named.wrap, "break lines longer than 40 characters at a space (the default)");
  line.Flag("--center", g.text_options.center,
            "put each line of the text in the middle of the screen");
  line.Path("--picture", "FILE|NAME", g.picture,
            ("your photo (PNG, JPEG or BMP) instead of the lilies, scaled to fill the 4:3 screen "
             "and reduced to 255 colours; or one of the built-in pictures by name (" +
             data::ShelfNames(data::ShelfKind::kPicture) +
             ": --list says what each shows), where no file has that name")
                .c_str());
  greeting::PictureOptions& p = g.picture_options;
  Choice(line, "--picture-fit", "crop", "pad", p.fit, greeting::Fit::kCrop, greeting::Fit::kPad,
         "crop a picture of another shape (default) or show it whole on black bars");
  line.Value("--picture-focus", "X,Y",
             "the point the crop keeps in the middle, as fractions of the photo's width and "
             "height (default: the centre; for an upright photo a third of the way down, where "
             "faces are)",
             [&p](const std::string& value) { return ParseFocus(value, p.focus); });
  Choice(line, "--picture-style", "readable", "natural", p.style, greeting::Style::kReadable,
         greeting::Style::kNatural,
         "tone down bright parts so that the white text stands out (default), or keep the "
         "photo's colours as they are");
  Choice(line, "--picture-dither", "diffusion", "none", p.dither, greeting::Dither::kDiffusion,
         greeting::Dither::kNone, "error diffusion (default) or none");
  line.Value("--title", "TEXT",
             "your words instead of \"8 Марта\" in the burning logo and on the lilies, in any "
             "script the text may use and Chinese, Japanese or Korean too: one line, or two with "
             "a line break in TEXT; at most 48 characters",
             [&g](const std::string& value) {
               if (const std::string problem = greeting::CheckTitleWords(value); !problem.empty())
                 return "--title: " + problem;
               g.title = value;
               return std::string();
             });
  line.Flag("--title-on-picture", g.title_on_picture,
            "draw the title on your own --picture as well");
  line.Path("--tune", "FILE.rad|NAME", g.tune,
            ("a Reality AdLib Tracker 1.0 module instead of the built-in tune; or one of the "
             "built-in tunes by name (" +
             data::ShelfNames(data::ShelfKind::kTune) +
             ": --list says what each is), where no file has that name")
                .c_str());
  line.Path("--save-card", "FILE.vesna", g.save_card,
            "keep the text, title, picture and tune in use in one file and exit");
  line.Path("--card", "FILE.vesna", g.card,
            "play a greeting kept with --save-card; --text, --picture and --tune replace its "
            "items (a card named alone, without --card, is the same)");
}

void Declare(CommandLine& line, Options& o, Named& named) {
  pc::RunOptions& r = o.session;
  line.HelpAndVersion(o.help, o.version);
  line.Flag("--list", o.list,
            "print the built-in pictures and tunes, one a line: picture NAME or tune NAME, then "
            "what it is; --picture and --tune take the names");
  line.Flag("--fullscreen", o.fullscreen, "start in fullscreen");
  line.Value("--scale", "N", "window size: N times 320x240 (default 3)",
             [&o](const std::string& value) {
               return ParseWhole(std::string_view(value), o.scale) && o.scale >= 1 && o.scale <= 16
                          ? std::string()
                          : "--scale: '" + value + "' is not a whole number from 1 to 16";
             });
  line.Flag("--mute", o.mute, "no sound device");
  line.Volume(r.volume_tenths);
  line.Flag("--headless", o.headless,
            "no window and no sound device: run on the virtual clock as fast as the CPU allows; "
            "Escape is pressed at retrace 6200 unless --keys has one, and, so that every run "
            "ends, again once the keys are over: at 6200 or at the retrace after the last key, "
            "whichever is later");
  line.Value("--keys", "LIST",
             "scripted keys, comma-separated CODE@N: CODE is 0-255, esc (1) or esc-up (129), "
             "sent at the start of the retrace at which WaitRetrace call N returns",
             [&r](const std::string& value) { return ParseKeys(value, r.keys); });
  line.Path("--trace", "FILE", r.trace_path,
            "one line per WaitRetrace call: N CODE SCREEN-CRC DAC-CRC");
  line.Recordings(r.wav_path, r.vgm_path, r.opl_log_path);
  line.Repeated("--screenshot", "N:FILE.png", "save the frame of retrace N (repeatable)",
                [&r](const std::string& value) {
                  pc::Screenshot shot;
                  if (!ParseScreenshot(value, shot))
                    return "--screenshot: '" + value + "' is not N:FILE.png with N from 1";
                  r.screenshots.push_back(shot);
                  return ForeignExtension("--screenshot", shot.path, "png");
                });
  line.Path("--png-dir", "DIR", r.png_dir,
            "save every frame as DIR/NNNNNN.png (an earlier run's frames there are removed "
            "first)");
  line.Value("--video", "FILE",
             "record the intro with its sound as FILE.mp4 or FILE.webm through ffmpeg, headless; "
             "it ends with Escape at retrace 6200 unless --keys has one (the greeting text has "
             "scrolled off by then). It opens with the picture and the first lines of the words "
             "on it for a second, the still messengers show; the sound is levelled to about -16 "
             "LUFS (--volume on top)",
             [&o](const std::string& value) {
               o.session.video_path = value;
               o.headless = true;
               return std::string();
             });
  line.Value("--preset", "NAME",
             "the video's size: message (the default: 800x600 at 35.04 fps, under 16 MB for "
             "messengers and mail), hd (1440x1080 at 70.09 fps, to keep) or exact (1600x1200 at "
             "70.09 fps, every pixel a 5x6 block)",
             [&r](const std::string& value) {
               r.video_preset = pc::FindVideoPreset(value);
               return r.video_preset != nullptr
                          ? std::string()
                          : "--preset: '" + value + "' is not " + pc::VideoPresetNames();
             });
  line.Value("--video-cover", "words|none",
             "open the video with the words on the picture (default), or with the bare picture "
             "as its first frame and no second before the run",
             [&o, &named](const std::string& value) {
               bool bare = false;
               std::string problem = ParseChoice("--video-cover", value, "words", "none", bare);
               o.video_cover = bare ? CoverStyle::kPicture : CoverStyle::kWords;
               named.video_cover = true;
               return problem;
             });
  line.Flag("--short", o.short_run,
            "the burning logo, the tunnel and the hearts two seconds each, so the words rise "
            "within seconds and the whole runs about half as long (Escape pressed for you; with "
            "the window and with every recording)");
  line.Path("--dump-data", "DIR", o.dump_dir,
            "write the data in use (the built-in items, or your own from the options below) "
            "into DIR and exit");
  DeclareGreeting(line, o.greeting, named);
  line.Operands(named.cards);
}

// The checks that need the whole command line.
std::string CheckTogether(Options& o, const Named& named) {
  const std::vector<std::string>& cards = named.cards;
  if (!cards.empty()) {
    // A card opened from a file manager comes without its option.
    if (!o.greeting.card.empty() || cards.size() > 1)
      return "'" + cards[o.greeting.card.empty() ? 1 : 0] +
             "': one card only (another file needs its option)";
    o.greeting.card = cards[0];
  }
  if (named.wrap && named.no_wrap) return "--wrap and --no-wrap cannot be used together";
  if (named.no_wrap) o.greeting.text_options.wrap = false;
  for (const auto& [option, path, own] :
       {std::tuple{"--wav", &o.session.wav_path, "wav"}, {"--vgm", &o.session.vgm_path, "vgm"}}) {
    if (std::string wrong = ForeignExtension(option, *path, own); !wrong.empty()) return wrong;
  }
  if (const std::string& video = o.session.video_path;
      !video.empty() && !video.ends_with(".mp4") && !video.ends_with(".webm"))
    return "--video: '" + video + "' is not named .mp4 or .webm, the formats it records";
  for (const auto& [option, given] : {std::pair{"--preset", o.session.video_preset != nullptr},
                                      {"--video-cover", named.video_cover}}) {
    if (given && o.session.video_path.empty()) return std::string(option) + " goes with --video";
  }
  if (o.greeting.title_on_picture && !o.greeting.title)
    return "--title-on-picture goes with --title";
  return "";
}

}  // namespace

std::string UsageText() {
  Options o;
  Named named;
  CommandLine line(kOpening, kClosing);
  Declare(line, o, named);
  return line.Help();
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
  Options o;
  o.session.vgm_tags = {.track = "8 March", .game = "vesna", .date = "2026", .converter = "vesna"};
  Named named;
  CommandLine line(kOpening, kClosing);
  Declare(line, o, named);
  if (!line.Parse(argc, argv, error)) return std::nullopt;
  if (error = CheckTogether(o, named); !error.empty()) return std::nullopt;
  if (o.headless) o.session.escape_at = trace::kHeadlessEscapeRetrace;
  return o;
}

}  // namespace driver
