// The files a run leaves: an output that fails leaves the file it was to replace as it was and
// nothing half made beside it, and options whose files would never be made are refused.
#include "tests/cli/cli_fixture.h"

namespace {

using namespace cli_test;

// The names in the scratch folder that a writer left there on its way (.vesna-XXXXXX).
std::vector<std::string> HalfMade(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".vesna-"))
      names.push_back(entry.path().filename().string());
  return names;
}

// Over the file-size limit a write fails with "File too large" instead of killing vesna.
TEST_F(Cli, WriteOverTheFileSizeLimitIsReportedAndLeavesTheOldFile) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--save-card card.vesna").status, 0);
  const std::string card = ReadText(dir_ / "card.vesna");
  const Result r = Run("/bin/sh", std::string("-c 'ulimit -f 8; exec ") + VESNA_PROGRAM +
                                      " --save-card card.vesna'");
  Expect(r, {"--save-card under ulimit -f", 1, "card.vesna: File too large"});
  EXPECT_EQ(ReadText(dir_ / "card.vesna"), card);
  EXPECT_EQ(HalfMade(dir_), std::vector<std::string>{});
}

// A folder of frames holds this run's frames alone: an earlier, longer run's are gone, other
// files stay.
TEST_F(Cli, FramesFolderLosesAnEarlierRunsFrames) {
  fs::create_directories(dir_ / "frames");
  for (const char* name : {"999999.png", "000001.png", "notes.png", "0001.png"})
    Write(std::string("frames/") + name, {1, 2, 3});
  ASSERT_EQ(Run(VESNA_PROGRAM, "--headless --keys esc@1 --png-dir frames").status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "frames/999999.png"));
  EXPECT_GT(fs::file_size(dir_ / "frames/000001.png"), 3u);
  EXPECT_TRUE(fs::exists(dir_ / "frames/notes.png"));
  EXPECT_TRUE(fs::exists(dir_ / "frames/0001.png"));
}

// To a pipe the WAV file is a stream's, its sizes the largest there are, and the VGM file comes
// whole at the end: the same bytes as a file's but for the WAV header's sizes.
TEST_F(Cli, SoundToAPipeIsWhole) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--headless --keys esc@1 --wav f.wav --vgm f.vgm").status, 0);
  for (const char* kind : {"wav", "vgm"}) {
    const Result r = Run("/bin/bash", std::string("-c 'set -o pipefail; ") + VESNA_PROGRAM +
                                          " --headless --keys esc@1 --" + kind +
                                          " /dev/stdout | cat > p." + kind + "'");
    EXPECT_EQ(r.status, 0) << kind << ": " << r.err;
  }
  std::string wav = ReadText(dir_ / "f.wav");
  ASSERT_GT(wav.size(), 44u);
  wav.replace(4, 4, "\xff\xff\xff\xff").replace(40, 4, "\xff\xff\xff\xff");
  EXPECT_TRUE(ReadText(dir_ / "p.wav") == wav);
  EXPECT_TRUE(ReadText(dir_ / "p.vgm") == ReadText(dir_ / "f.vgm"));
}

// A video is written beside its name and takes its place only when complete: two runs to one
// name leave one whole video, and ffmpeg failing leaves the video there was.
TEST_F(Cli, VideoReplacesTheOldOneOnlyWhenComplete) {
  if (std::system("command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "no ffmpeg here";
  const std::string run =
      std::string(VESNA_PROGRAM) + " --headless --keys esc@1 --video same.mp4 --preset message";
  Write("hello.txt", {'H', 'e', 'l', 'l', 'o', '\n'});
  const Result both = Run("/bin/sh", "-c '" + run + " 2>first.txt & sleep 0.5; " + run +
                                         " --text hello.txt; second=$?; wait $!; "
                                         "exit $(($? * 16 + second))'");
  EXPECT_EQ(both.status, 0) << both.err << ReadText(dir_ / "first.txt");
  const Result decoded = Run("ffmpeg", "-v error -i same.mp4 -f null -");
  EXPECT_EQ(decoded.status, 0);
  EXPECT_TRUE(decoded.err.empty()) << decoded.err.substr(0, 300);

  fs::create_directories(dir_ / "bin");
  std::ofstream(dir_ / "bin/ffmpeg")
      << "#!/bin/sh\nfor a; do last=$a; done\necho broken >\"${last#file:}\"\nexit 1\n";
  fs::permissions(dir_ / "bin/ffmpeg", fs::perms::owner_all);
  const std::string video = ReadText(dir_ / "same.mp4");
  const Result failed = Run(VESNA_PROGRAM, "--headless --keys esc@1 --video same.mp4",
                            "PATH=" + (dir_ / "bin").string() + ":$PATH");
  Expect(failed, {"failing ffmpeg", 1, "; the earlier video is kept"});
  EXPECT_TRUE(ReadText(dir_ / "same.mp4") == video);
  EXPECT_EQ(HalfMade(dir_), std::vector<std::string>{});
}

// --dump-data and --save-card exit before any run: a recording named with them is refused.
TEST_F(Cli, RecordingsThatNoRunWouldMakeAreRefused) {
  const Case cases[] = {
      {"--dump-data d --wav w.wav --video v.mp4", 2,
       "--dump-data d writes the data and exits without a run, so --wav w.wav would not be "
       "recorded"},
      {"--save-card c.vesna --headless --png-dir frames", 2,
       "--save-card c.vesna keeps the card and exits without a run, so --png-dir frames"},
      {"--dump-data d --screenshot 5:s.png", 2, "--screenshot s.png would not be recorded"},
  };
  for (const Case& c : cases) Expect(Run(VESNA_PROGRAM, c.args), c);
  for (const char* name : {"d", "c.vesna", "w.wav", "frames"})
    EXPECT_FALSE(fs::exists(dir_ / name));
}

}  // namespace
