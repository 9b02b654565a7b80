// radplay: plays a Reality AdLib Tracker 1.0 module on the emulated OPL2, live or headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "greeting/tune.h"
#include "hosts/headless_host.h"
#include "hosts/live/live_host.h"
#include "hosts/live/terminal.h"
#include "hosts/real_time_host.h"
#include "hosts/run_options.h"
#include "music/analysis/song_pass.h"
#include "music/analysis/validator.h"
#include "music/loader.h"
#include "music/module.h"
#include "music/sequencer.h"
#include "os/files.h"
#include "os/standard_output.h"
#include "os/stop_signals.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "tools/radplay/module_info.h"
#include "tools/radplay/options.h"

namespace {

using music::kLongestPassSeconds;
using music::kLongestPassTicks;
constexpr std::size_t kLargestModule = 65'536;  // positions in a module are 16-bit

using radplay::LiveHost;
using radplay::TickClock;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "radplay: %s\n", message.c_str());
  return code;
}

// Decides when play stops: a tick count, a length of time, or a number of passes of the song
// (the first from the start, the others from where the song comes back to).
class StopRule {
 public:
  StopRule(const radplay::Options& o, const music::SongPass& pass) : options_(o), pass_(pass) {}

  bool Done(std::uint64_t next_tick) const {
    if (options_.ticks) return next_tick > *options_.ticks;
    const std::uint64_t due = pc::TickDueDot(next_tick);
    if (options_.milliseconds) return due > *options_.milliseconds * (pc::kDotClock / 1000);
    if (!pass_.repeats) return due > kLongestPassSeconds * pc::kDotClock;
    if (options_.loops == 0) return false;
    return next_tick > pass_.tracker.length() + (options_.loops - 1) * LoopLength();
  }
  std::uint64_t LoopLength() const {
    return std::max<std::uint64_t>(1, pass_.tracker.length() - pass_.tracker.loop_start());
  }

 private:
  const radplay::Options& options_;
  const music::SongPass& pass_;
};

// Where play is within its pass, and the pass's length: "1:02.4 / 1:10.3  order 9/10 ...".
std::string Progress(const music::Player& player, std::uint64_t tick, const StopRule& stop,
                     const music::SongPass& pass, std::uint64_t loops) {
  const unsigned pattern = player.ModuleBase[player.OrderList + player.OrderPosition];
  std::string line;
  char text[96];
  if (pass.repeats) {
    const std::uint64_t length = pass.tracker.length();
    std::uint64_t in_pass = tick;
    std::uint64_t number = 1;
    if (tick > length) {
      number = 2 + (tick - length - 1) / stop.LoopLength();
      in_pass = pass.tracker.loop_start() + (tick - length - 1) % stop.LoopLength() + 1;
    }
    std::snprintf(text, sizeof text, "%s / %s  order %u/%u", TickClock(in_pass).c_str(),
                  TickClock(length).c_str(), pass.tracker.PlaceOf(player.OrderPosition),
                  pass.tracker.entries());
    line = text;
    if (loops != 1) {
      std::snprintf(text, sizeof text, "  pass %llu", static_cast<unsigned long long>(number));
      line += text;
      if (loops > 1) {
        line += '/';
        line += std::to_string(loops);
      }
    }
  } else {
    line = TickClock(tick);
  }
  std::snprintf(text, sizeof text, "  pattern %u  line %2u", pattern, unsigned{player.CurrentLine});
  return line + text;
}

// Headless play ends on Escape or N; there is nothing to pause.
bool HeadlessKeys(radplay::Terminal& terminal) {
  const radplay::Terminal::Key key = terminal.ReadKey();
  return key == radplay::Terminal::Key::kStop || key == radplay::Terminal::Key::kNext;
}

int Play(const radplay::Options& options, const std::string& path,
         const std::vector<std::uint8_t>& module, const music::SongPass& pass, pc::Host& host,
         pc::Recording& recording, LiveHost* live, radplay::Terminal& terminal) {
  pc::Machine machine(host);
  auto p = std::make_unique<platform::Platform>(machine);
  auto player = std::make_unique<music::Player>();
  p->player = player.get();
  if (!music::MusicInit(*player, *p, module))
    return Fail(path + ": not a module of version 1.0", 1);
  platform::TimerHook(*p);

  const StopRule stop(options, pass);
  auto last_shown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  bool ended_early = false;  // by a key, a stop signal or a failed output
  std::uint64_t tick = 1;
  for (; !stop.Done(tick); ++tick) {
    ended_early =
        recording.CheckStop(machine) || (live != nullptr ? live->Keys() : HeadlessKeys(terminal));
    if (ended_early) break;
    if (live != nullptr) {
      for (int steps = live->TakeOrderSteps(); steps != 0; steps -= steps > 0 ? 1 : -1)
        music::StepOrder(*player, steps > 0 ? 1 : -1);
    }
    machine.RunUntil(pc::TickDueDot(tick));
    const auto now = std::chrono::steady_clock::now();
    if (now - last_shown > std::chrono::milliseconds(100)) {
      const std::string line = Progress(*player, tick, stop, pass, options.loops);
      if (live != nullptr)
        live->Show(line);
      else
        terminal.ShowProgress(line);
      last_shown = now;
    }
  }
  // The last line drawn may be up to a tenth of a second behind: the summary replaces it.
  terminal.ShowProgress("played " + TickClock(tick - 1) + " (" + std::to_string(tick - 1) +
                        " ticks)" + (ended_early ? ", stopped" : ""));
  terminal.EndProgress();
  if (options.milliseconds && !ended_early)
    machine.RunUntil(*options.milliseconds * (pc::kDotClock / 1000));  // the recording's end
  platform::TimerUnhook(*p);
  music::MusicInit(*player, *p, {});  // silences the chip
  if (live != nullptr) {
    live->Drain();
    if (const std::string problems = live->SoundProblems(); !problems.empty())
      std::fprintf(stderr, "radplay: %s\n", problems.c_str());
  }
  int status = 0;
  for (const std::string& error : recording.Finish(machine)) status = Fail(error, 1);
  if (const std::string clipping = recording.ClippingReport(); !clipping.empty())
    std::fprintf(stderr, "radplay: %s\n", clipping.c_str());
  if (recording.stop_signal() == 0) return status;
  for (const std::string& line : recording.StopReport()) Fail(line, 0);
  return 128 + recording.stop_signal();
}

// Reads a module and checks it; false with "PATH: why" when it is not one the player can play.
// A stop signal meanwhile ends radplay at once: the open of a FIFO with no writer would go on
// through it.
bool ReadModule(const std::string& path, std::vector<std::uint8_t>& module, std::string& error) {
  os::StopAtOnce("radplay: stopped by a signal");
  const bool read = os::ReadInputFile(path, kLargestModule, "a module", module, error);
  os::StopAtOnce(nullptr);
  // A song or a picture given by mistake: what it is says more than its size or signature.
  if (const std::string wrong = greeting::NotAModule(module, false);
      !module.empty() && !wrong.empty()) {
    error = path + ": " + wrong;
    return false;
  }
  if (!read) return false;
  if (const music::Verdict verdict = music::ValidateModule(module); !verdict.ok()) {
    error = path + ": " + std::string(verdict.problem);
    return false;
  }
  return true;
}

// --info: each module's facts under its name; 0, or 1 when one could not be read.
int Describe(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    std::vector<std::uint8_t> module;
    std::string error;
    if (!ReadModule(path, module, error)) {
      status = Fail(error, 1);
      continue;
    }
    const music::SongPass pass = music::FindSongPass(module, kLongestPassTicks);
    std::printf("%s\n%s", path.c_str(), radplay::ModuleInfo(module, pass).c_str());
  }
  std::string error;
  return os::FlushStandardOutput(error) ? status : Fail(error, 1);
}

// Prints a module's description before it plays, unless standard output is one of the
// recordings (it would land inside).
void ShowDescription(const std::string& description, const std::vector<os::NamedFile>& outputs,
                     radplay::Terminal& terminal) {
  if (description.empty() ||
      std::any_of(outputs.begin(), outputs.end(),
                  [](const os::NamedFile& f) { return os::IsStandardOutput(f.path); }))
    return;
  terminal.EndProgress();
  std::printf("%s\n", description.c_str());
  std::fflush(stdout);
}

// Reads, checks and plays one file: 0 played, 1 skipped or failed, with its reason said.
int PlayFile(const radplay::Options& options, const std::string& path,
             radplay::Terminal& terminal) {
  pc::RunOptions run;
  run.wav_path = radplay::RecordingPath(options.wav_path, path, ".wav");
  run.wav_rate = options.wav_rate;
  run.vgm_path = radplay::RecordingPath(options.vgm_path, path, ".vgm");
  for (const std::string& folder : {options.wav_path, options.vgm_path}) {
    std::error_code ec;
    if (!folder.empty() && folder.back() == '/') std::filesystem::create_directories(folder, ec);
  }
  run.opl_log_path = options.opl_log_path;
  run.volume_tenths = options.volume_tenths;
  std::string error;
  if (!os::CheckDistinctFiles(run.Outputs(), {{"module", path}}, error)) return Fail(error, 2);
  std::vector<std::uint8_t> module;
  if (!ReadModule(path, module, error)) return Fail(error, 1);
  const music::SongPass pass = music::FindSongPass(module, kLongestPassTicks);
  const std::string description = radplay::ModuleDescription(module);
  ShowDescription(description, run.Outputs(), terminal);
  // The module's name and its own description are all that is known of it.
  run.vgm_tags = {.track = std::filesystem::path(path).stem().string(),
                  .converter = "radplay",
                  .notes = description};
  // Whole passes make a VGM file that loops as the song does: from the entry it comes back to
  // up to the end of the last pass.
  if (pass.repeats && !options.ticks && !options.milliseconds) {
    const StopRule stop(options, pass);
    run.vgm_loop_from = pass.tracker.loop_start() + 1;
    run.vgm_loop_to = options.loops == 0
                          ? 0
                          : pass.tracker.length() + (options.loops - 1) * stop.LoopLength() + 1;
  }

  if (options.headless) {
    pc::HeadlessHost host;
    if (!host.Open(run, error)) return Fail(error, 1);
    return Play(options, path, module, pass, host, host.recording(), nullptr, terminal);
  }
  LiveHost host(terminal, options.volume_tenths);
  if (!host.Open(run, error)) return Fail(error, 1);
  std::string warning;
  host.StartClock(options.mute, options.volume_tenths, warning);
  // Playing is what was asked for: silence only when asked for it.
  if (!warning.empty())
    return Fail(warning + "; --mute plays without sound, --headless converts without a device", 3);
  return Play(options, path, module, pass, host, host.recording(), &host, terminal);
}

}  // namespace

int main(int argc, char** argv) {
  os::CatchStopSignals();
  std::string error;
  const auto options = radplay::ParseCommandLine(argc, argv, error);
  if (!options) return Fail(error, 2);
  if (options->help || options->version) {
    const std::string text =
        options->help ? radplay::UsageText() : std::string("radplay " VESNA_VERSION "\n");
    return os::PrintAll(text, error) ? 0 : Fail(error, 1);
  }
  if (options->info) return Describe(options->module_paths);
  radplay::Terminal terminal;
  int status = 0;
  for (std::size_t i = 0;
       i < options->module_paths.size() && os::CaughtStopSignal() == 0 && !terminal.stopped();
       ++i) {
    const std::string& path = options->module_paths[i];
    if (options->module_paths.size() > 1) {
      terminal.EndProgress();
      std::printf("%s (%zu of %zu)\n", path.c_str(), i + 1, options->module_paths.size());
      std::fflush(stdout);
    }
    const int played = PlayFile(*options, path, terminal);
    if (played > 128) return played;  // stopped by a signal
    if (played == 2) return 2;
    if (played == 3) return 1;  // no sound device: none of the files can be heard
    if (played != 0) status = 1;
  }
  return status;
}
