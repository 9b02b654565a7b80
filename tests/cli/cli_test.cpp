// The programs as a user meets them: every mistake and every unwritable output gets a clear
// message and a non-zero exit, and nothing crashes or hangs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"
#include "tests/support/vgm_reader.h"
#include "tests/support/wav_reader.h"
#include "tests/support/window_compare.h"

namespace {

using namespace cli_test;

TEST_F(Cli, VesnaRefusesMistakesAndUnwritableOutputs) {
  const Case cases[] = {
      {"--no-such-option", 2, "unknown option"},
      {"--trace", 2, "needs a value"},
      {"--keys 1@x", 2, "CODE@N"},
      {"--keys esc@1,", 2, "CODE@N"},
      {"--scale 0", 2, "--scale"},
      {"--headless --keys esc@1 --screenshot 99999:far.png", 1, "never reached retrace 99999"},
      {"--headless --keys esc@1 --trace missing/dir/t.txt", 1, "missing/dir/t.txt: No such file"},
      {"--headless --keys esc@1 --opl-log .", 1, ".: Is a directory"},
      {"--headless --keys esc@1 --trace /dev/full", 1, "/dev/full: No space left on device"},
      {"--headless --keys esc@1 --wav /dev/full", 1, "/dev/full"},
      {"--headless --keys esc@1 --vgm /dev/full", 1, "/dev/full"},
      {"--headless --keys esc@1 --wav missing/a.wav", 1, "missing/a.wav"},
      {"--video clip.avi", 2, "--video: 'clip.avi' is not named .mp4 or .webm"},
      {"--video missing/dir/clip.mp4", 1, "missing/dir/clip.mp4: No such file or directory"},
      {"-h", 0, ""},
      {"--video clip.mp4 --preset 4k", 2, "--preset: '4k' is not message, hd or exact"},
      {"--headless --preset hd", 2, "--preset goes with --video"},
      {"--headless --video-cover none", 2, "--video-cover goes with --video"},
      {"--video clip.mp4 --video-cover blank", 2, "--video-cover: 'blank' is not words or none"},
      {"--dump-data /dev/null/x", 1, "/dev/null/x"},
      {"--picture-style vivid", 2, "--picture-style: 'vivid' is not readable or natural"},
      {"--picture-focus 0.5", 2, "--picture-focus: '0.5' is not X,Y with each a fraction"},
      {"--picture-focus 1.5,0", 2, "'1.5,0' is not X,Y"},
      {"--picture-focus 0.5,-1", 2, "'0.5,-1' is not X,Y"},
      {"--picture-focus 0.5,", 2, "'0.5,' is not X,Y"},
      {"--headless --wav ''", 2, "--wav needs a value, not an empty one"},
      {"--headless --trace ''", 2, "--trace needs a value, not an empty one"},
      {"--headless --png-dir ''", 2, "--png-dir needs a value, not an empty one"},
      {"--headless --wav x --vgm x", 2, "--wav x and --vgm x are the same file"},
      {"--headless --trace x --opl-log ./x", 2, "are the same file"},
      {"--headless --screenshot 9:a.png --screenshot 70:a.png", 2, "are the same file"},
      {"--headless --screenshot 9:shot.JPG", 2,
       "--screenshot shot.JPG: .jpg names another format, and the file would be PNG: name it .png"},
      {"--headless --wav /dev/null --vgm /dev/null --keys esc@1", 0, ""},
      {"--headless --trace a.txt --trace b.txt", 2, "--trace is given more than once"},
      {"--headless --keys=esc@1 --keys esc@2", 2, "--keys is given more than once"},
      {"--headless --trace=", 2, "--trace needs a value, not an empty one"},
      {"--headless --keys=esc@1 --wav=/dev/null --picture-fit=pad", 0, ""},
  };
  for (const Case& c : cases) Expect(Run(VESNA_PROGRAM, c.args), c);
}

// Standard output is an output: what cannot be written there is a failure.
TEST_F(Cli, FullStandardOutputIsAFailure) {
  const Case cases[] = {
      {"--help", 1, "standard output: No space left on device"},
      {"--version", 1, "standard output: No space left on device"},
      {"--headless --keys esc@1", 1, "standard output: No space left on device"},
  };
  for (const Case& c : cases) Expect(Run(VESNA_PROGRAM, c.args, "", "/dev/full"), c);
  Expect(Run(RADPLAY_PROGRAM, "--help", "", "/dev/full"),
         {"--help", 1, "standard output: No space left on device"});
}

TEST_F(Cli, VesnaWithoutADisplaySuggestsHeadless) {
  const Result r = Run(VESNA_PROGRAM, "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no display for the window; use --headless"), std::string::npos) << r.err;
}

struct EndCase {
  const char* name;
  std::string keys;
  long first_line, last_line;  // the trace's length lies in this range
};

class HeadlessEnd : public Cli, public testing::WithParamInterface<EndCase> {};

// Without an Escape in the script the headless run presses it at retrace 6,200, even when the
// script goes on past that; the scroller ends at the end of that step. No script makes a run
// endless: one that releases its Escape gets another at 6,200, one whose keys fill the keyboard
// buffer at 6,200 gets it once the buffer has room, one that overwrites the default Escape gets
// another after its last key.
TEST_P(HeadlessEnd, RunsAlwaysEnd) {
  const EndCase& c = GetParam();
  ASSERT_EQ(Run(VESNA_PROGRAM, "--headless --trace t.txt " + c.keys).status, 0);
  const std::string trace = ReadText(dir_ / "t.txt");
  const auto lines = std::count(trace.begin(), trace.end(), '\n');
  EXPECT_GE(lines, c.first_line);
  EXPECT_LE(lines, c.last_line);
}

std::string FullKeyboardBuffer() {
  std::string keys = "--keys 2@6200";
  for (int i = 0; i < 64; ++i) keys += ",2@6200";
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeadlessEnd,
    testing::Values(EndCase{"KeysAfterTheEnd", "--keys 30@7000,158@7001", 6200, 6203},
                    EndCase{"EscapeReleased", "--keys esc@100,esc-up@101", 6200, 6203},
                    EndCase{"FullKeyboardAtTheEnd", FullKeyboardBuffer(), 6265, 6268},
                    EndCase{"KeysAroundTheEnd", "--keys 30@6199,30@6199,30@6204,158@6205", 6206,
                            6209}),
    [](const testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

// Root may write to a read-only file, but not to /proc/version, whose writes all fail.
TEST_F(Cli, VesnaRefusesAFileItCannotWrite) {
  if (geteuid() == 0) {
    Expect(Run(VESNA_PROGRAM, "--headless --keys esc@1 --trace /proc/version"),
           {"", 1, "/proc/version: Input/output error"});
    return;
  }
  Write("locked.txt", {});
  fs::permissions(dir_ / "locked.txt", fs::perms::owner_read);
  Expect(Run(VESNA_PROGRAM, "--headless --keys esc@1 --trace locked.txt"),
         {"", 1, "locked.txt: Permission denied"});
}

TEST_F(Cli, RadplayRefusesWhatIsNotAModule) {
  std::vector<std::uint8_t> header = {'R', 'A', 'D', ' ', 'b', 'y', ' ', 'R',  'E', 'A',
                                      'L', 'i', 'T', 'Y', '!', '!', 16,  0x02, 0};
  std::vector<std::uint8_t> wrong_version = header;
  wrong_version[16] = 17;
  std::vector<std::uint8_t> random(3000);
  std::uint32_t seed = 12345;
  for (auto& b : random) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  Write("empty.rad", {});
  Write("truncated.rad", header);
  Write("version.rad", wrong_version);
  Write("random.rad", random);
  fs::create_directories(dir_ / "folder.rad");
  const Case cases[] = {
      {"--headless empty.rad", 1, "empty.rad: "},
      {"--headless truncated.rad", 1, "truncated.rad: "},
      {"--headless version.rad", 1, "version.rad: "},
      {"--headless random.rad", 1, "random.rad: "},
      {"--headless folder.rad", 1, "folder.rad: is a directory"},
      {"--headless missing.rad", 1, "missing.rad: No such file"},
      {"--headless", 2, "no module"},
      {"-h", 0, ""},
      {"--headless a.rad --ticks x", 2, "--ticks"},
      {"--headless a.rad --ticks 5 --seconds 1", 2, "cannot be used together"},
      {"--headless a.rad --ticks 0", 2, "--ticks: '0' is not a positive whole number"},
      {"--headless a.rad --seconds 0", 2, "--seconds: '0' is not a number of seconds above 0"},
      {"--headless a.rad --seconds 1.2345", 2, "with at most three decimals"},
      {"--headless a.rad --loops 0", 2, "--loops 0 plays until stopped"},
      {"--headless a.rad --loops 0 --wav a.wav", 2, "give --seconds S or --ticks N"},
      {"--headless a.rad --wav out.mp3", 2, "--wav out.mp3: .mp3 names another format"},
      {"--headless a.rad --vgm out.WAV", 2, "the file would be VGM: name it .vgm"},
      {"--info a.rad --wav a.wav", 2, "--info describes the modules and plays nothing"},
      {"--headless a.rad --wav ''", 2, "--wav needs a value, not an empty one"},
      {"--bogus a.rad", 2, "unknown option"},
      {"--headless a.rad --ticks 5 --ticks 6", 2, "--ticks is given more than once"},
      {"--headless a.rad --volume=-3 --volume 0", 2, "--volume is given more than once"},
  };
  for (const Case& c : cases) Expect(Run(RADPLAY_PROGRAM, c.args), c);
}

// An output that is the module, or another output, is refused before anything is written.
TEST_F(Cli, RadplayRefusesOutputsThatOverwriteEachOtherOrTheModule) {
  const std::string module = ReadText(kFixtures / "described.rad");
  std::ofstream(dir_ / "m.rad", std::ios::binary) << module;
  fs::create_symlink("m.rad", dir_ / "link.rad");
  const Case cases[] = {
      {"--headless m.rad --wav m.rad", 2, "--wav m.rad would overwrite the input m.rad"},
      {"--headless ./m.rad --vgm link.rad", 2, "--vgm link.rad would overwrite the input"},
      {"--headless m.rad --wav a --vgm a", 2, "--wav a and --vgm a are the same file"},
      {"--headless m.rad --opl-log x --wav ./x", 2, "are the same file"},
  };
  for (const Case& c : cases) Expect(Run(RADPLAY_PROGRAM, c.args), c);
  EXPECT_EQ(ReadText(dir_ / "m.rad"), module);
  EXPECT_FALSE(fs::exists(dir_ / "a"));
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

// A VGM written by either program reads cleanly and strikes every note again: each key-on
// that follows a key-off of its channel is at least one VGM sample after it.
void ExpectFaithfulVgm(const fs::path& path) {
  const vgm_test::VgmFile vgm = vgm_test::ReadVgm(path.string());
  EXPECT_EQ(vgm.error, "") << path;
  EXPECT_FALSE(vgm.writes.empty()) << path;
  EXPECT_EQ(vgm_test::UnseenRestarts(vgm), std::vector<std::uint64_t>{}) << path;
}

TEST_F(Cli, RadplayRecordsTheBuiltInTuneAndSilencesTheChipAtTheEnd) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const Result r = Run(RADPLAY_PROGRAM,
                       "--headless data/tune.rad --ticks 40 --opl-log log.txt "
                       "--wav a.wav --vgm a.vgm");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream log(dir_ / "log.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("0 ", 0), 0u);  // the reset before play
  EXPECT_EQ(lines.back(), "0 bd 00");           // the reset after play ends on BDh
  int highest_tick = 0;
  for (const std::string& l : lines) highest_tick = std::max(highest_tick, std::stoi(l));
  EXPECT_LE(highest_tick, 40);
  EXPECT_GT(fs::file_size(dir_ / "a.wav"), 44u);
  ExpectFaithfulVgm(dir_ / "a.vgm");
}

// The intro's own recording, and a VGM player built on our chip (writes at 44,100 Hz
// positions, no key bit seen between two samples) against the WAV of the same run: the same
// level and the same strongest partial window by window.
TEST_F(Cli, VgmPlaysAsTheWavSounds) {
  const Result intro = Run(VESNA_PROGRAM, "--headless --keys esc@400 --vgm intro.vgm");
  ASSERT_EQ(intro.status, 0) << intro.err;
  ExpectFaithfulVgm(dir_ / "intro.vgm");

  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const Result r =
      Run(RADPLAY_PROGRAM, "--headless data/tune.rad --seconds 30 --wav a.wav --vgm a.vgm");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectFaithfulVgm(dir_ / "a.vgm");
  const std::vector<std::int16_t> wav = wav_test::ReadWav((dir_ / "a.wav").string());
  const std::vector<std::int16_t> played =
      vgm_test::RenderVgm(vgm_test::ReadVgm((dir_ / "a.vgm").string()));
  const window_compare::Comparison c = window_compare::Compare(wav, played);
  std::printf("%zu windows: level %.3f dB apart (median), strongest partial the same in %.1f %%\n",
              c.windows, c.median_level_db, 100 * c.same_peak_fraction);
  EXPECT_GT(c.windows, 1000u);
  EXPECT_LT(c.median_level_db, 0.1);
  EXPECT_GT(c.same_peak_fraction, 0.9);
}

// One pass ends when the order list comes back to an entry it has played, the one it is on
// included. The built-in song is ten patterns of 64 lines at 2 ticks a line: 1,280 ticks
// (70.3 s); described.rad has a one-entry order list and speed 1 (64 ticks); the module that
// ends at the last byte in reach is one pattern at speed 2 (128 ticks).
TEST_F(Cli, RadplayPlaysOnePassByDefault) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const struct {
    std::string module;
    double ticks;
  } cases[] = {{"data/tune.rad", 1280},
               {(kFixtures / "described.rad").string(), 64},
               {(kFixtures / "ends_at_65535.rad").string(), 128}};
  for (const auto& c : cases) {
    ASSERT_EQ(Run(RADPLAY_PROGRAM, "--headless " + c.module + " --wav a.wav").status, 0);
    const double samples_per_tick = 65536.0 / 1193182 * 3579545 / 72;
    const double ticks =
        (static_cast<double>(fs::file_size(dir_ / "a.wav")) - 44) / 2 / samples_per_tick;
    EXPECT_NEAR(ticks, c.ticks, 1) << c.module;
  }
}

std::vector<std::int16_t> WavSamples(const fs::path& path) {
  const std::string bytes = ReadText(path);
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

// Without a sound device radplay stops at once instead of playing silently, unless asked to.
TEST_F(Cli, RadplayWithoutASoundDeviceSaysSoUnlessMuted) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const Result r = Run(RADPLAY_PROGRAM, "data/tune.rad", "SDL_AUDIODRIVER=none");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("radplay: no sound device", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--mute"), std::string::npos) << r.err;
  const Result muted =
      Run(RADPLAY_PROGRAM, "--mute --ticks 5 data/tune.rad", "SDL_AUDIODRIVER=none");
  EXPECT_EQ(muted.status, 0) << muted.err;
}

// --volume scales every sample of the recording (+6 dB: 10^(6/20) = 1.9953 times) and counts,
// and reports, the ones it drives past full scale; -40 dB is a hundredth.
TEST_F(Cli, VolumeScalesTheSoundAndReportsClipping) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const char* play = "--headless data/tune.rad --ticks 300 --wav ";
  ASSERT_EQ(Run(RADPLAY_PROGRAM, std::string(play) + "plain.wav").status, 0);
  const Result loud = Run(RADPLAY_PROGRAM, std::string(play) + "loud.wav --volume +6");
  ASSERT_EQ(loud.status, 0) << loud.err;
  const Result quiet = Run(RADPLAY_PROGRAM, std::string(play) + "quiet.wav --volume -40");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  const auto plain = WavSamples(dir_ / "plain.wav");
  const auto louder = WavSamples(dir_ / "loud.wav");
  const auto quieter = WavSamples(dir_ / "quiet.wav");
  ASSERT_EQ(louder.size(), plain.size());
  ASSERT_EQ(quieter.size(), plain.size());
  std::uint64_t clipped = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const long exact = std::lround(plain[i] * std::pow(10.0, 0.3));
    const long expected = std::clamp(exact, -32768L, 32767L);
    clipped += expected != exact;
    ASSERT_LE(std::abs(louder[i] - expected), 1) << i;  // the gain is kept to 24 fractional bits
    ASSERT_LE(std::abs(quieter[i] - plain[i] / 100.0), 0.51) << i;
  }
  if (clipped == 0)
    EXPECT_EQ(loud.err, "");
  else
    EXPECT_NE(loud.err.find("radplay: the sound was too loud for 16 bits on "), std::string::npos)
        << clipped << " clipped: " << loud.err;
}

struct LoggedWrite {
  int tick;
  unsigned reg, value;
};

std::vector<LoggedWrite> ReadOplLog(const fs::path& path) {
  std::vector<LoggedWrite> writes;
  std::ifstream in(path);
  for (LoggedWrite w{}; in >> std::dec >> w.tick >> std::hex >> w.reg >> w.value;)
    writes.push_back(w);
  return writes;
}

// The built-in song comes back to its start after 1,280 ticks, so --loops 2 plays 2,560 and the
// second pass writes what the first did. The one difference the player makes on purpose: a
// key-off at a pass's start keeps the block and frequency bits of the note before it, which
// the first pass has not had.
TEST_F(Cli, RadplayLoopsPlayPassesThatWriteTheSame) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  ASSERT_EQ(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --loops 2 --opl-log log.txt").status, 0);
  std::vector<LoggedWrite> passes[2];
  for (const LoggedWrite& w : ReadOplLog(dir_ / "log.txt")) {
    if (w.tick == 0) continue;
    ASSERT_LE(w.tick, 2560);
    LoggedWrite in_pass = w;
    in_pass.tick = (w.tick - 1) % 1280 + 1;
    if ((w.reg & 0xF0) == 0xB0 && (w.value & 0x20) == 0) in_pass.value = 0;  // key off
    passes[(w.tick - 1) / 1280].push_back(in_pass);
  }
  ASSERT_EQ(passes[0].size(), passes[1].size());
  ASSERT_FALSE(passes[0].empty());
  for (std::size_t i = 0; i < passes[0].size(); ++i) {
    EXPECT_EQ(passes[0][i].tick, passes[1][i].tick) << i;
    EXPECT_EQ(passes[0][i].reg, passes[1][i].reg) << i;
    EXPECT_EQ(passes[0][i].value, passes[1][i].value) << i;
  }
  Expect(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --loops 2 --ticks 9"),
         {"", 2, "cannot be used together"});
  Expect(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --loops x"), {"", 2, "--loops"});
}

// Several files play in turn; one that cannot be played is skipped with its reason, and the
// exit status says so at the end.
TEST_F(Cli, RadplayPlaysSeveralFilesInTurn) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  Write("bad.rad", {'R', 'A', 'D'});
  const Result r =
      Run(RADPLAY_PROGRAM, "--headless data/tune.rad bad.rad data/tune.rad --ticks 20");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "data/tune.rad (1 of 3)\nbad.rad (2 of 3)\ndata/tune.rad (3 of 3)\n");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("radplay: bad.rad: ", 0), 0u) << r.err;
  EXPECT_EQ(Run(RADPLAY_PROGRAM, "--headless data/tune.rad data/tune.rad --ticks 20").status, 0);
  // A song of recorded sound is named for what it is.
  Write("song.mp3", {'I', 'D', '3', 4, 0});
  EXPECT_EQ(Run(RADPLAY_PROGRAM, "--info song.mp3").err,
            "radplay: song.mp3: this is an MP3 sound file, not a module: the player takes Reality "
            "AdLib Tracker 1.0 modules (.rad), music written for the FM chip, not recorded "
            "sound\n");
  Expect(Run(RADPLAY_PROGRAM, "--headless data/tune.rad data/tune.rad --wav a.wav"),
         {"", 2, "with several modules give a folder"});
  Expect(Run(RADPLAY_PROGRAM, "--headless data/tune.rad data/tune.rad --wav out/"),
         {"", 2, "two modules are named tune"});
  // Several modules recorded at once: one WAV and one VGM each, named after it, as each alone.
  fs::copy_file(dir_ / "data/tune.rad", dir_ / "other.rad");
  ASSERT_EQ(
      Run(RADPLAY_PROGRAM, "--headless data/tune.rad other.rad --ticks 30 --wav out/ --vgm out/")
          .status,
      0);
  ASSERT_EQ(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --ticks 30 --wav one.wav").status, 0);
  for (const char* name : {"out/tune.wav", "out/other.wav"})
    EXPECT_EQ(test_support::ReadBytes(dir_ / name), test_support::ReadBytes(dir_ / "one.wav"))
        << name;
  EXPECT_TRUE(fs::exists(dir_ / "out/tune.vgm") && fs::exists(dir_ / "out/other.vgm"));

  // --rate: the WAV at 44,100 or 48,000 Hz, as long as at the chip's rate.
  ASSERT_EQ(
      Run(RADPLAY_PROGRAM, "--headless data/tune.rad --seconds 2 --wav 48.wav --rate 48000").status,
      0);
  ASSERT_EQ(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --seconds 2 --wav 49.wav").status, 0);
  const auto wav48 = test_support::ReadBytes(dir_ / "48.wav");
  const auto wav49 = test_support::ReadBytes(dir_ / "49.wav");
  ASSERT_GT(wav48.size(), 44u);
  EXPECT_EQ(wav48[24] | wav48[25] << 8 | wav48[26] << 16, 48'000);
  EXPECT_NEAR(double(wav48.size() - 44) / 48'000, double(wav49.size() - 44) / 49'716, 0.001);
  Expect(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --wav a.wav --rate 22050"),
         {"", 2, "--rate: '22050' is not 44100 or 48000"});
  Expect(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --rate 44100"),
         {"", 2, "give --wav FILE with it"});
}

// On a terminal the progress line says where play is within the pass and how long the pass is.
TEST_F(Cli, RadplayShowsThePositionWithinOnePass) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const Result r = Run("script", "-qc '" + std::string(RADPLAY_PROGRAM) +
                                     " --headless data/tune.rad --ticks 200' /dev/null");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" / 1:10.3  order 1/10  pattern "), std::string::npos) << r.out;
  // The last line says where play ended, whatever the last progress line showed.
  EXPECT_NE(r.out.find("\rplayed 0:10.9 (200 ticks)\033[K\r\n"), std::string::npos) << r.out;
}

// A module's description is printed before it plays and kept in the VGM's notes; --info
// prints it with the module's facts and plays nothing.
TEST_F(Cli, RadplayShowsTheModulesDescription) {
  const std::string described = (kFixtures / "described.rad").string();
  const Result played = Run(RADPLAY_PROGRAM, "--headless " + described + " --vgm d.vgm");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out, "Spring tune\nfor 8 March\n");
  const std::string vgm = ReadText(dir_ / "d.vgm");
  const std::u16string notes = u"Spring tune\nfor 8 March";
  const std::string notes_bytes(reinterpret_cast<const char*>(notes.data()), notes.size() * 2);
  EXPECT_NE(vgm.find(notes_bytes), std::string::npos);

  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const Result info = Run(RADPLAY_PROGRAM, "--info " + described + " data/tune.rad");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out,
            described +
                "\n"
                "length       0:03.5 a pass (64 ticks), then it repeats from the start\n"
                "orders       1 entry, 1 played in a pass\n"
                "patterns     1\n"
                "instruments  2\n"
                "speed        1 tick a line\n"
                "description\n"
                "  Spring tune\n"
                "  for 8 March\n"
                "data/tune.rad\n"
                "length       1:10.3 a pass (1,280 ticks), then it repeats from the start\n"
                "orders       47 entries (37 jumps), 10 played in a pass\n"
                "patterns     3\n"
                "instruments  9\n"
                "speed        2 ticks a line\n"
                "description  (none)\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.wav"));
  Write("control.rad", [&] {
    std::string bytes = ReadText(kFixtures / "described.rad");
    bytes[20] = '\033';  // an escape sequence in the text must not reach the terminal
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }());
  const Result control = Run(RADPLAY_PROGRAM, "--headless control.rad --ticks 1");
  EXPECT_EQ(control.out.substr(0, 12), "Sp?ing tune\n") << control.out;
}

// The sample (at VGM's 44,100 Hz) at which PIT tick `tick` falls.
std::uint64_t TickSample(std::uint64_t tick) {
  return tick * 65536 * 44100 / 1193182;
}

struct VgmLoop {
  std::uint64_t total = 0, start = 0, samples = 0;
};

VgmLoop ReadVgmLoop(const fs::path& path) {
  const std::string b = ReadText(path);
  auto le32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return std::uint64_t{v};
  };
  if (b.size() < 0x80 || le32(0x1C) == 0) return {le32(0x18), 0, 0};
  return {le32(0x18), le32(0x18) - le32(0x20), le32(0x20)};
}

// VGM files carry the loop point: radplay's from the entry the song comes back to (its start,
// tick 1) to the end of the last pass; the intro's from the tune's first repeat (tick 1,281)
// to where the music stops.
TEST_F(Cli, VgmFilesLoopWhereTheSongDoes) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  const struct {
    const char* loops;
    std::uint64_t passes;
  } cases[] = {{"", 1}, {"--loops 2", 2}};
  for (const auto& c : cases) {
    ASSERT_EQ(
        Run(RADPLAY_PROGRAM, std::string("--headless data/tune.rad --vgm a.vgm ") + c.loops).status,
        0);
    const VgmLoop loop = ReadVgmLoop(dir_ / "a.vgm");
    EXPECT_EQ(loop.start, TickSample(1)) << c.loops;
    EXPECT_EQ(loop.total, TickSample(1 + 1280 * c.passes)) << c.loops;
  }
  ASSERT_EQ(Run(RADPLAY_PROGRAM, "--headless data/tune.rad --vgm a.vgm --seconds 9").status, 0);
  EXPECT_EQ(ReadVgmLoop(dir_ / "a.vgm").samples, 0u) << "no loop in a cut-off recording";

  ASSERT_EQ(Run(VESNA_PROGRAM, "--headless --vgm intro.vgm").status, 0);
  const VgmLoop intro = ReadVgmLoop(dir_ / "intro.vgm");
  EXPECT_EQ(intro.start, TickSample(1281));
  EXPECT_GT(intro.samples, 0u);
  ASSERT_EQ(Run(VESNA_PROGRAM, "--headless --keys esc@1 --vgm short.vgm").status, 0);
  EXPECT_EQ(ReadVgmLoop(dir_ / "short.vgm").samples, 0u) << "over before the tune repeats";
}

// No output may destroy an input: --dump-data's files and the frames of --png-dir are known by
// name before anything is written.
TEST_F(Cli, OutputsNamedByTheirFolderNeverOverwriteAnInput) {
  fs::create_directories(dir_ / "d");
  for (const char* name : {"d/picture.bmp", "d/greeting.raw", "d/tune.rad", "d/000002.png"})
    Write(name, {'k', 'e', 'e', 'p'});
  const Case cases[] = {
      {"--dump-data d --picture d/picture.bmp", 2,
       "--dump-data d/picture.bmp would overwrite the input d/picture.bmp"},
      {"--dump-data ./d --text d/greeting.raw", 2, "would overwrite the input d/greeting.raw"},
      {"--dump-data d --tune ./d/tune.rad", 2, "would overwrite the input ./d/tune.rad"},
      {"--headless --png-dir d --picture d/000002.png", 2,
       "--png-dir d would overwrite the input d/000002.png"},
      {"--headless --png-dir pd --trace pd/000001.png", 2,
       "--trace pd/000001.png and --png-dir pd write one file"},
      {"--headless --screenshot 9:pd/000009.png --png-dir ./pd/", 2, "write one file"},
  };
  for (const Case& c : cases) Expect(Run(VESNA_PROGRAM, c.args), c);
  for (const char* name : {"d/picture.bmp", "d/greeting.raw", "d/tune.rad", "d/000002.png"})
    EXPECT_EQ(ReadText(dir_ / name), "keep") << name;
  EXPECT_FALSE(fs::exists(dir_ / "pd"));
}

// A file that replaces another is written beside it and renamed once complete: a disk that
// fills on the way (here a limit on file sizes) leaves the old file whole, and no half-made one.
TEST_F(Cli, ReplacedFilesSurviveADiskThatFills) {
  Write("t.txt", {'H', 'i', '\n'});
  ASSERT_EQ(Run(VESNA_PROGRAM, "--text t.txt --save-card old.vesna").status, 0);
  ASSERT_EQ(Run(VESNA_PROGRAM, "--text t.txt --dump-data d").status, 0);
  const std::string card = ReadText(dir_ / "old.vesna");
  const std::string picture = ReadText(dir_ / "d/picture.bmp");
  const char* full = "trap '' XFSZ; ulimit -f 40;";  // 20 or 40 KB, under a card's 67
  const Case cases[] = {
      {"--save-card old.vesna", 1, "old.vesna: File too large"},
      {"--dump-data d", 1, "d/picture.bmp: File too large"},
  };
  for (const Case& c : cases) Expect(Run(VESNA_PROGRAM, c.args, full), c);
  EXPECT_EQ(ReadText(dir_ / "old.vesna"), card);
  EXPECT_EQ(ReadText(dir_ / "d/picture.bmp"), picture);
  for (const auto& entry : fs::recursive_directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind(".vesna-", 0), std::string::npos)
        << entry.path();
  // A recording streams in place, and what reached the disk keeps a header that describes it.
  Expect(Run(VESNA_PROGRAM, "--headless --keys esc@1 --wav a.wav", full),
         {"--wav", 1, "a.wav: File too large; the file is complete up to 0:00:0"});
  const std::vector<std::int16_t> kept = wav_test::ReadWav((dir_ / "a.wav").string());
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(fs::file_size(dir_ / "a.wav"), 44 + 2 * kept.size());
}

// An output that is the program's own standard output gets no credits or description mixed in.
TEST_F(Cli, StandardOutputAsARecordingHoldsOnlyTheRecording) {
  const struct {
    const char* program;
    std::string args;
  } cases[] = {
      {VESNA_PROGRAM, "--headless --keys esc@1 --wav /dev/stdout"},
      {RADPLAY_PROGRAM,
       "--headless " + (kFixtures / "described.rad").string() + " --wav /dev/stdout"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.program, c.args, "", "a.wav");
    ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
    const std::string wav = ReadText(dir_ / "a.wav");
    EXPECT_FALSE(wav_test::ReadWav((dir_ / "a.wav").string()).empty()) << c.args;
    EXPECT_EQ(wav.find("Who made this intro"), std::string::npos) << c.args;
    EXPECT_EQ(wav.find("Spring tune"), std::string::npos) << c.args;
  }
  const Result to_terminal_or_file = Run(VESNA_PROGRAM, "--headless --keys esc@1 --wav a.wav");
  EXPECT_NE(to_terminal_or_file.out.find("Who made this intro:"), std::string::npos);
}

}  // namespace
