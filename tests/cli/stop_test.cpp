// Runs that end early: a stop signal, ffmpeg failing under --video, Escape on radplay's
// terminal. Each must end at once with every file complete as far as it goes, read back here by
// parsers of our own tests, and the terminal as it was.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>

#include <csignal>
#include <thread>

#include "tests/cli/cli_fixture.h"
#include "tests/support/vgm_reader.h"
#include "tests/support/wav_reader.h"

namespace {

using namespace cli_test;

constexpr auto kBound = std::chrono::seconds(60);  // no run here may take longer

// A child started in `dir` with its output in out.txt and err.txt, or on a new terminal.
class Child {
 public:
  Child(const fs::path& dir, std::vector<std::string> args, bool on_terminal = false) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = on_terminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
    if (pid_ != 0) return;
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!on_terminal) {
      dup2(open("/dev/null", O_RDONLY), 0);
      dup2(open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  ~Child() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }

  // The exit status once the child has ended, -1 while it runs; what it shows on its terminal
  // is read away meanwhile.
  int Poll() {
    Drain();
    if (done_) return status_;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return -1;
    done_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
    return status_;
  }
  // Waits for the end, within the bound; -1 if the child is still running then (it is killed).
  int Wait() {
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (Poll() < 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Poll();
  }
  void Signal(int signal) const { kill(pid_, signal); }
  // Waits, within the bound, until the child catches `signal` (its handler is in place).
  bool AwaitHandler(int signal) const {
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0 &&
            (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1))
          return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void Type(const std::string& keys) const {
    EXPECT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Waits, within the bound, until the child's terminal has shown `text`.
  bool AwaitShown(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (shown_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
      Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return shown_.find(text) != std::string::npos;
  }
  const std::string& shown() const { return shown_; }
  // The terminal's modes, as the child left them.
  tcflag_t LocalModes() const {
    termios t{};
    tcgetattr(terminal_, &t);
    return t.c_lflag;
  }

 private:
  void Drain() {
    if (terminal_ < 0) return;
    char buffer[4096];
    pollfd fd{terminal_, POLLIN, 0};
    for (ssize_t n = 0; poll(&fd, 1, 0) > 0 && (n = read(terminal_, buffer, sizeof buffer)) > 0;)
      shown_.append(buffer, static_cast<std::size_t>(n));
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  bool done_ = false;
  int status_ = -1;
  std::string shown_;
};

// Waits until `path` has grown past `bytes`, so that the run is well under way.
void AwaitGrowth(const fs::path& path, std::uintmax_t bytes) {
  const auto until = std::chrono::steady_clock::now() + kBound;
  auto size = [&path] {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
  };
  while (size() <= bytes && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void ExpectWholeWav(const fs::path& path) {
  const std::vector<std::int16_t> samples = wav_test::ReadWav(path.string());
  EXPECT_FALSE(samples.empty()) << path << ": no samples, or the sizes were left 0";
  EXPECT_EQ(fs::file_size(path), 44 + 2 * samples.size()) << path;
}

void ExpectWholeVgm(const fs::path& path) {
  const std::string text = ReadText(path);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(vgm_test::ParseVgm(bytes).error, "") << path;
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(vgm_test::Le32(bytes, 4) + 4, bytes.size()) << path << ": the end offset";
}

void ExpectWholeLines(const fs::path& path) {
  const std::string text = ReadText(path);
  ASSERT_FALSE(text.empty()) << path;
  EXPECT_EQ(text.back(), '\n') << path << " ends in the middle of a line";
}

class Stop : public Cli {
 protected:
  std::string Path(const char* name) const { return (dir_ / name).string(); }
};

struct SignalCase {
  const char* name;
  bool radplay;
  int signal;
};

class StopBySignal : public Stop, public testing::WithParamInterface<SignalCase> {};

// SIGINT, SIGTERM and SIGHUP stop either program at its next safe point: every file is complete
// up to there, each is named with the time, and the exit status is 128 + the signal.
TEST_P(StopBySignal, LeavesEveryFileComplete) {
  const SignalCase& c = GetParam();
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const std::vector<std::string> vesna = {VESNA_PROGRAM, "--headless", "--png-dir", "frames",
                                          "--trace",     "log.txt",    "--wav",     "a.wav",
                                          "--vgm",       "a.vgm"};
  const std::vector<std::string> radplay = {
      RADPLAY_PROGRAM, "--headless", "data/tune.rad", "--seconds", "100000", "--opl-log",
      "log.txt",       "--wav",      "a.wav",         "--vgm",     "a.vgm"};
  Child child(dir_, c.radplay ? radplay : vesna);
  AwaitGrowth(dir_ / "log.txt", 5'000);
  child.Signal(c.signal);
  EXPECT_EQ(child.Wait(), 128 + c.signal);
  const std::string err = ReadText(dir_ / "err.txt");
  for (const char* file : {"log.txt", "a.wav", "a.vgm"})
    EXPECT_NE(err.find("stopped: " + std::string(file) + " is complete up to "), std::string::npos)
        << err;
  ExpectWholeLines(dir_ / "log.txt");
  ExpectWholeWav(dir_ / "a.wav");
  ExpectWholeVgm(dir_ / "a.vgm");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopBySignal,
                         testing::Values(SignalCase{"VesnaSigint", false, SIGINT},
                                         SignalCase{"VesnaSigterm", false, SIGTERM},
                                         SignalCase{"VesnaSighup", false, SIGHUP},
                                         SignalCase{"RadplaySigterm", true, SIGTERM}),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                           return std::string(param.param.name);
                         });

// The first failure of an output ends the run with one line: a folder for the frames that takes
// none stops it at the first frame, with the other files complete.
TEST_F(Stop, AFailingOutputEndsTheRun) {
  const Result r = Run(VESNA_PROGRAM, "--headless --png-dir /proc --trace t.txt --wav a.wav");
  Expect(r, {"--png-dir /proc", 1, "/proc/000001.png: "});
  ExpectWholeLines(dir_ / "t.txt");
  ExpectWholeWav(dir_ / "a.wav");
  EXPECT_LT(fs::file_size(dir_ / "t.txt"), 200u);  // the first frame's line or two
}

// Outputs opened before a later one fails are removed again, and the message says which.
TEST_F(Stop, NoHalfMadeFilesWhenARunCannotStart) {
  const Result r = Run(VESNA_PROGRAM, "--headless --trace t.txt --wav a.wav --vgm missing/a.vgm");
  Expect(r, {"--vgm missing/a.vgm", 1, "missing/a.vgm: No such file"});
  EXPECT_NE(r.err.find("removed t.txt, a.wav"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "a.wav"));
}

// ffmpeg stand-ins on PATH: one that reads a little and exits, one that stops reading and
// stays; both end the run at once with what ffmpeg said. One that reads everything shows that
// ffmpeg inherits none of the other outputs' descriptors.
TEST_F(Stop, VideoEndsWhenFfmpegStopsReading) {
  fs::create_directories(dir_ / "bin");
  const struct {
    const char* name;
    const char* script;
    int status;
    const char* message;
  } cases[] = {
      {"exits", "head -c 1000 >/dev/null; echo 'cannot go on' >&2; exit 1", 1,
       "clip.mp4: ffmpeg ended early (ffmpeg: cannot go on); no video is made"},
      {"stalls", "head -c 1000 >/dev/null; echo 'stuck' >&2; exec sleep 1000", 1,
       "clip.mp4: ffmpeg stopped reading (ffmpeg: stuck); no video is made"},
      {"reads", "ls -l /proc/$$/fd >fds.txt; cat <&3 >/dev/null & cat >/dev/null; wait", 0,
       "clip.mp4: "},
  };
  for (const auto& c : cases) {
    std::ofstream(dir_ / "bin/ffmpeg") << "#!/bin/sh\n" << c.script << "\n";
    fs::permissions(dir_ / "bin/ffmpeg", fs::perms::owner_all);
    const Result r = Run(VESNA_PROGRAM, "--video clip.mp4 --keys esc@1 --trace t.txt --wav a.wav",
                         "PATH=" + (dir_ / "bin").string() + ":$PATH");
    Expect(r, {c.name, c.status, c.message});
    ExpectWholeLines(dir_ / "t.txt");
    ExpectWholeWav(dir_ / "a.wav");
  }
  const std::string fds = ReadText(dir_ / "fds.txt");
  EXPECT_EQ(fds.find("/t.txt"), std::string::npos) << fds;
  EXPECT_EQ(fds.find("/a.wav"), std::string::npos) << fds;
}

// On a terminal radplay reads keys: an arrow or a function key is not Escape; Escape ends play
// even with --seconds, and the recording with it; a signal ends it as well. Either way the
// terminal is left as it was.
TEST_F(Stop, RadplayOnATerminal) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  for (const bool by_signal : {false, true}) {
    Child child(dir_,
                {RADPLAY_PROGRAM, "data/tune.rad", "--mute", "--seconds", "600", "--wav", "a.wav"},
                true);
    AwaitGrowth(dir_ / "a.wav", 44);
    child.Type("\033[A\033OP\033[15~");  // up, F1, F5
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(child.Poll(), -1) << "a key's escape sequence stopped play";
    if (by_signal)
      child.Signal(SIGTERM);
    else
      child.Type("\033");
    EXPECT_EQ(child.Wait(), by_signal ? 128 + SIGTERM : 0);
    EXPECT_EQ(child.LocalModes() & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
    ExpectWholeWav(dir_ / "a.wav");
    EXPECT_LT(wav_test::ReadWav(Path("a.wav")).size(), 60u * 49'716);
  }
}

// In a playlist N goes on to the next file and Escape stops the whole list.
TEST_F(Stop, RadplayKeysInAPlaylist) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  Child child(dir_,
              {RADPLAY_PROGRAM, "--mute", "--seconds", "600", "data/tune.rad", "data/tune.rad",
               "data/tune.rad"},
              true);
  ASSERT_TRUE(child.AwaitShown("(1 of 3)"));
  ASSERT_TRUE(child.AwaitShown("order 1/10"));  // playing
  child.Type("n");
  ASSERT_TRUE(child.AwaitShown("(2 of 3)")) << child.shown();
  child.Type("\033");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.shown().find("(3 of 3)"), std::string::npos) << child.shown();
}

// A signal while the inputs are read stops either program at once, before anything is written:
// here the input is a FIFO that no one writes, whose open would go on through a caught signal.
// radplay, on a terminal, leaves it as it was.
TEST_F(Stop, SignalsWhileInputsLoadStopAtOnce) {
  ASSERT_EQ(mkfifo(Path("input.fifo").c_str(), 0600), 0);
  for (const int signal : {SIGINT, SIGTERM}) {
    Child child(dir_, {VESNA_PROGRAM, "--text", "input.fifo", "--save-card", "c.vesna"});
    ASSERT_TRUE(child.AwaitHandler(signal));
    child.Signal(signal);
    EXPECT_EQ(child.Wait(), 128 + signal);
    EXPECT_EQ(ReadText(dir_ / "err.txt"),
              "vesna: stopped by a signal; nothing half written is left\n");
    EXPECT_FALSE(fs::exists(dir_ / "c.vesna"));
  }
  Child radplay(dir_, {RADPLAY_PROGRAM, "--mute", "input.fifo", "--wav", "a.wav"}, true);
  const auto until = std::chrono::steady_clock::now() + kBound;  // keys are read one at a time
  while ((radplay.LocalModes() & ICANON) != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(radplay.LocalModes() & ICANON, 0u);
  radplay.Signal(SIGINT);
  EXPECT_EQ(radplay.Wait(), 128 + SIGINT);
  EXPECT_NE(radplay.shown().find("radplay: stopped by a signal"), std::string::npos)
      << radplay.shown();
  EXPECT_EQ(radplay.LocalModes() & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
  EXPECT_FALSE(fs::exists(dir_ / "a.wav"));
}

}  // namespace

namespace {

// Whether the process whose pid `file` holds is gone (or was never there): not running, or a
// zombie left for init to reap.
bool Gone(const fs::path& file) {
  std::string pid = ReadText(file);
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  if (pid.empty()) return true;
  const std::string stat = ReadText("/proc/" + pid + "/stat");
  const std::size_t state = stat.rfind(") ");
  return state == std::string::npos || stat[state + 2] == 'Z';
}

// Waits until `text` shows in the file, within the bound.
bool AwaitText(const fs::path& file, const std::string& text) {
  const auto until = std::chrono::steady_clock::now() + kBound;
  while (ReadText(file).find(text) == std::string::npos && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ReadText(file).find(text) != std::string::npos;
}

// Ctrl+C during --video: vesna says at once that it is finishing the video. ffmpeg stand-ins
// on PATH take their time over the end: the second Ctrl+C asks ffmpeg to stop where it has got
// to (it then exits at once), the third kills it with everything it started, and says the file
// will not play. A stand-in that stops reading and leaves a child holding the pipes neither
// keeps vesna waiting past a stop signal nor outlives it.
TEST_F(Stop, CtrlCFinishesTheVideoAndLeavesNoFfmpeg) {
  fs::create_directories(dir_ / "bin");
  const struct {
    const char* name;
    const char* script;
    int signals;
    int status;
    const char* said;
  } cases[] = {
      {"completes", "cat <&3 >/dev/null & cat >/dev/null; wait; exit 0", 1, 128 + SIGINT,
       "finishing the video: ffmpeg encodes the frames it has been sent"},
      {"hurried",
       "trap 'exit 0' INT; cat <&3 >/dev/null & cat >/dev/null; wait; sleep 600 & echo $! >child; "
       "wait",
       2, 128 + SIGINT, "stopping ffmpeg now: clip.mp4 ends where the encoder has got to"},
      {"killed",
       "trap '' INT; cat <&3 >/dev/null & cat >/dev/null; wait; sleep 600 & echo $! >child; wait",
       3, 128 + SIGINT,
       "clip.mp4: ffmpeg was killed before it completed the file; the earlier video is kept"},
      {"stalled", "head -c 1000 >/dev/null; sleep 600 & echo $! >child; wait", 1, 128 + SIGTERM,
       "clip.mp4: ffmpeg stopped reading; the earlier video is kept"},
  };
  const char* found = std::getenv("PATH");
  const std::string path = found != nullptr ? found : "";
  setenv("PATH", ((dir_ / "bin").string() + ":" + path).c_str(), 1);
  for (const auto& c : cases) {
    std::ofstream(dir_ / "bin/ffmpeg") << "#!/bin/sh\n" << c.script << "\n";
    fs::permissions(dir_ / "bin/ffmpeg", fs::perms::owner_all);
    fs::remove(dir_ / "child");
    fs::remove(dir_ / "t.txt");
    Child child(dir_, {VESNA_PROGRAM, "--video", "clip.mp4", "--trace", "t.txt"});
    const bool stalls = std::string(c.name) == "stalled";
    if (stalls)
      AwaitGrowth(dir_ / "child", 0);
    else
      AwaitGrowth(dir_ / "t.txt", 20'000);
    const int signal = c.status - 128;
    child.Signal(signal);
    if (c.signals > 1) {
      ASSERT_TRUE(AwaitText(dir_ / "err.txt", "finishing the video")) << c.name;
      AwaitGrowth(dir_ / "child", 0);  // ffmpeg is completing the file
    }
    for (int i = 1; i < c.signals; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      child.Signal(signal);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(child.Wait(), c.status) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
    const std::string err = ReadText(dir_ / "err.txt");
    EXPECT_NE(err.find(c.said), std::string::npos) << c.name << ": " << err;
    EXPECT_TRUE(Gone(dir_ / "child")) << c.name << ": ffmpeg's child is left running";
  }
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
