// vesna: the intro in a window with sound, or headless on the virtual clock.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

#include "data/builtin.h"
#include "driver/cli/command_line.h"
#include "driver/cli/dump_data.h"
#include "driver/cli/own_greeting.h"
#include "driver/cli/shelf_listing.h"
#include "driver/cli/short_run.h"
#include "driver/cli/video_cover.h"
#include "driver/cli/window_icon.h"
#include "driver/intro.h"
#include "hosts/headless_host.h"
#include "hosts/record/loudness.h"
#include "hosts/record/video_preset.h"
#include "hosts/run_options.h"
#include "hosts/window.h"
#include "music/analysis/song_pass.h"
#include "os/files.h"
#include "os/standard_output.h"
#include "os/stop_signals.h"
#include "pc/machine.h"

namespace {

// Set while a windowed run started from a desktop loads its greeting: what goes wrong then is
// shown in a message box as well, since nobody sees standard error.
bool show_failures = false;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "vesna: %s\n", message.c_str());
  if (show_failures) pc::ShowMessageBox("vesna", message);
  return code;
}

// Runs the intro on `host` and completes the outputs of its `recording`; the intro itself always
// exits 0.
int Run(pc::Host& host, pc::Recording& recording, const driver::IntroData& in_use) {
  pc::Machine machine(host);
  auto intro = std::make_unique<driver::Intro>(machine, in_use);  // allocated before the core runs
  driver::RunIntro(*intro);
  int status = machine.exit_code();
  for (const std::string& error : recording.Finish(machine)) status = Fail(error, 1);
  if (const std::string clipping = recording.ClippingReport(); !clipping.empty())
    std::fprintf(stderr, "vesna: %s\n", clipping.c_str());
  if (recording.stop_signal() == 0) return status;
  for (const std::string& line : recording.StopReport()) Fail(line, 0);
  return 128 + recording.stop_signal();
}

// A video's run rehearsed: its length, for the progress and the bitrate, and its sound's
// loudness, for the level; its cover is the picture. The rehearsal keeps nothing, not even
// the credits, and a headless run goes through it in a fraction of a second.
void RehearseVideo(pc::RunOptions& options, const driver::IntroData& in_use,
                   driver::CoverStyle cover) {
  pc::RunOptions rehearsal;
  rehearsal.keys = options.keys;
  rehearsal.escape_at = options.escape_at;
  rehearsal.measure_loudness = true;
  rehearsal.quiet = true;
  pc::HeadlessHost counter;
  std::string error;
  counter.Open(rehearsal, error);
  Run(counter, counter.recording(), in_use);
  options.video_frames = counter.recording().retraces_in_all();
  options.video_levelling_db = pc::LevellingGainDb(counter.recording().loudness());
  options.video_cover = driver::VideoCover(in_use, cover);
}

// The size of the file at `path`, 0 when there is none.
std::uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

// The encoders meet a bitrate only on average: a message video that has come out larger than
// messengers take is made again at a bitrate cut by as much, once or twice, down to the least.
// The run's other outputs are made again alike, bit for bit; its credits are printed once.
constexpr int kMessageAttempts = 3;
constexpr double kMessageMargin = 0.95;

int RunHeadless(pc::RunOptions session, const driver::IntroData& in_use) {
  for (int attempt = 1;; ++attempt) {
    pc::HeadlessHost host;
    std::string error;
    if (!host.Open(session, error)) return Fail(error, 1);
    const int status = Run(host, host.recording(), in_use);
    const std::uint32_t bits = host.recording().message_video_bits();
    const std::uintmax_t bytes = FileSize(session.video_path);
    if (status != 0 || bits == 0 || bytes <= pc::kMessageBytes) return status;
    const double megabytes = static_cast<double>(bytes) / 1e6;
    if (attempt == kMessageAttempts || bits <= pc::kLeastMessageBitrate) {
      std::fprintf(stderr,
                   "vesna: %s is %.1f MB, more than the 16 MB messengers take; --short, or fewer "
                   "lines, makes it smaller\n",
                   session.video_path.c_str(), megabytes);
      return status;
    }
    session.video_bits_per_second = static_cast<std::uint32_t>(std::max<double>(
        pc::kLeastMessageBitrate, bits * kMessageMargin * pc::kMessageBytes / double(bytes)));
    session.quiet = true;
    std::fprintf(stderr,
                 "vesna: %s came out at %.1f MB, more than the 16 MB messengers take; making it "
                 "again a little smaller\n",
                 session.video_path.c_str(), megabytes);
  }
}

std::vector<os::NamedFile> Outputs(const driver::Options& o) {
  std::vector<os::NamedFile> files = o.session.Outputs();
  if (!o.greeting.save_card.empty()) files.push_back({"--save-card", o.greeting.save_card});
  if (!o.dump_dir.empty()) {
    const std::vector<os::NamedFile> dumped = driver::DumpOutputs(o.dump_dir);
    files.insert(files.end(), dumped.begin(), dumped.end());
  }
  return files;
}

std::vector<os::NamedFile> Inputs(const driver::GreetingFiles& g) {
  std::vector<os::NamedFile> files;
  const os::NamedFile named[] = {
      {"--text", g.text}, {"--picture", g.picture}, {"--tune", g.tune}, {"--card", g.card}};
  for (const os::NamedFile& f : named)
    if (!f.path.empty()) files.push_back(f);
  return files;
}

// --dump-data and --save-card write their files and exit before any run, so a recording named
// with them would never be made: refused, naming both, rather than skipped in silence.
bool RunOutputsWithoutRun(const driver::Options& o, std::string& error) {
  const std::vector<os::NamedFile> outputs = o.session.Outputs();
  if (outputs.empty() || (o.dump_dir.empty() && o.greeting.save_card.empty())) return false;
  const std::string exit =
      !o.dump_dir.empty() ? "--dump-data " + o.dump_dir + " writes the data and exits"
                          : "--save-card " + o.greeting.save_card + " keeps the card and exits";
  error = exit + " without a run, so " + outputs.front().option + " " + outputs.front().path +
          " would not be recorded: run them one after the other";
  return true;
}

// The first lines of `lines`, one a line, as a message box can show them.
std::string JoinedLines(const std::vector<std::string>& lines) {
  constexpr std::size_t kShown = 20;
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) text.append(lines[i]).append("\n");
  if (lines.size() > kShown)
    text.append("(").append(std::to_string(lines.size() - kShown)).append(" more)\n");
  return text;
}

// Started from a desktop, with no terminal on any standard stream: what is printed is seen by
// nobody, so the window shows the credits as well.
bool NobodySeesStandardOutput() {
  return isatty(STDIN_FILENO) == 0 && isatty(STDOUT_FILENO) == 0 && isatty(STDERR_FILENO) == 0;
}

// A card opened from a file manager: a desktop's session with a display, no terminal on any
// standard stream and none that the process belongs to (a script or a test run from a terminal
// has one even with its streams redirected; one run by a service has no desktop), and a window
// about to open.
bool StartedFromADesktop(const driver::Options& o) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (o.headless || !NobodySeesStandardOutput() || !(set("DISPLAY") || set("WAYLAND_DISPLAY")) ||
      !(set("XDG_CURRENT_DESKTOP") || set("DESKTOP_SESSION")))
    return false;
  const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return true;
  close(terminal);
  return false;
}

// ffmpeg finds out only once the intro has run that it cannot write the video: a folder that
// is missing or cannot be written to is said before anything runs.
bool VideoFolderWritable(const std::string& path, std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0) return true;
  error = path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  os::CatchStopSignals();
  // Up to the run, a stop signal ends vesna at once (the outputs are not open yet).
  os::StopAtOnce("vesna: stopped by a signal; nothing half written is left");
  std::string error;
  const auto options = driver::ParseCommandLine(argc, argv, error);
  if (!options) return Fail(error, 2);
  show_failures = StartedFromADesktop(*options);
  if (options->help || options->version || options->list) {
    const std::string text = options->help      ? driver::UsageText()
                             : options->version ? std::string("vesna " VESNA_VERSION "\n")
                                                : driver::ShelfListing();
    return os::PrintAll(text, error) ? 0 : Fail(error, 1);
  }
  if (RunOutputsWithoutRun(*options, error)) return Fail(error, 2);
  if (!os::CheckDistinctFiles(Outputs(*options), Inputs(options->greeting), error))
    return Fail(error, 2);
  driver::OwnGreeting own;
  if (std::vector<std::string> problems; !own.Load(options->greeting, problems)) {
    // The text's problems are FILE:LINE:COLUMN lines, as a compiler gives them.
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (show_failures) pc::ShowMessageBox("vesna", JoinedLines(problems));
    return 2;
  }
  driver::IntroData in_use = own.InUse();
  in_use.short_scenes = options->short_run;
  if (!options->greeting.save_card.empty() &&
      !os::WriteOutputFile(options->greeting.save_card, greeting::WriteCard(own.AsCard()), error))
    return Fail(error, 1);
  if (!options->dump_dir.empty())
    return driver::DumpData(options->dump_dir, in_use, error) ? 0 : Fail(error, 1);
  if (!options->greeting.save_card.empty()) return 0;

  pc::RunOptions session = options->session;
  // The VGM file loops at the tune's first repeat, so a VGM player goes on with the tune.
  if (!session.vgm_path.empty()) {
    const music::SongPass pass = music::FindSongPass(in_use.tune, music::kLongestPassTicks);
    if (pass.repeats) session.vgm_loop_from = pass.tracker.length() + 1;
  }
  const driver::ShortRun short_run =
      options->short_run ? driver::PlanShortRun(in_use.picture) : driver::ShortRun{};
  session.keys.insert(session.keys.end(), short_run.keys.begin(), short_run.keys.end());
  if (options->headless) {
    session.escape_at = driver::HeadlessEscapeRetrace(in_use.greeting) - short_run.retraces_saved;
    if (!session.video_path.empty() && !VideoFolderWritable(session.video_path, error))
      return Fail(error, 1);
    if (!session.video_path.empty()) RehearseVideo(session, in_use, options->video_cover);
    os::StopAtOnce(nullptr);
    return RunHeadless(session, in_use);
  }
  std::string warning;
  os::StopAtOnce(nullptr);
  auto host = pc::OpenWindowHost(
      session,
      {"vesna", options->scale, options->fullscreen, options->mute, options->session.volume_tenths,
       driver::WindowIcon(), driver::kIconSide,
       NobodySeesStandardOutput() ? data::Font() : std::span<const std::uint8_t>{}},
      error, warning);
  if (host == nullptr) return Fail(error, 1);
  show_failures = false;  // the window shows what the run prints
  if (!warning.empty()) std::fprintf(stderr, "vesna: %s; running without sound\n", warning.c_str());
  const int status = Run(*host, host->recording(), in_use);
  if (const std::string problems = host->SoundProblems(); !problems.empty())
    std::fprintf(stderr, "vesna: %s\n", problems.c_str());
  if (status == 0) host->ShowConsole();
  return status;
}
