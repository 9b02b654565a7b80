// Videos as vesna --video makes them, read back by Debian's ffmpeg: each preset's size, rate and
// colour tags, the index at the front, tracks of one length, the picture as the first frame and
// the sound at the loudness phones play at.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "hosts/record/video_preset.h"
#include "tests/cli/cli_fixture.h"

namespace {

using namespace cli_test;

// The value after `key` in ffprobe's or ffmpeg's output, at its last mention.
double After(const std::string& text, const std::string& key) {
  const std::size_t at = text.rfind(key);
  return at == std::string::npos ? NAN : std::atof(text.c_str() + at + key.size());
}

// Peak signal-to-noise ratio of two images of the same bytes' count.
double Psnr(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    sum += d * d;
  }
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / sum);
}

// A whole greeting's encode, with room for a machine of two cores that runs other tests too.
constexpr int kLongRunSeconds = 540;

class Video : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    if (std::system("command -v ffprobe >/dev/null") != 0) GTEST_SKIP() << "no ffmpeg here";
  }
};

// The shortest run (Escape held) in each preset, with the credits as ever; the bare picture as
// its first frame shows the colours and the scaling.
TEST_F(Video, PresetsGiveTheirSizeRateColoursFirstFrameAndLoudness) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  ASSERT_EQ(
      Run("ffmpeg", "-v error -i data/picture.bmp -f rawvideo -pix_fmt rgb24 picture.rgb").status,
      0);
  const struct {
    const char* option;  // none: the default, the one for sending
    const char* preset;
    int width, height;
    const char* rate;
    double fps;
  } cases[] = {
      {"", "message", 800, 600, "125875/3592", 35.04},
      {"--preset hd", "hd", 1440, 1080, "125875/1796", 70.09},
      {"--preset exact", "exact", 1600, 1200, "125875/1796", 70.09},
  };
  for (const auto& c : cases) {
    const Result r = Run(
        VESNA_PROGRAM, std::string("--video clip.mp4 --video-cover none --keys esc@1 ") + c.option);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Who made this intro:"), std::string::npos);
    std::ostringstream line;
    line << "of " << c.width << "x" << c.height << " at " << c.fps << " fps (" << c.preset << ")";
    EXPECT_EQ(r.err.rfind("clip.mp4: 0:19.0, ", 0), 0u) << r.err;  // the run with its gaps
    EXPECT_NE(r.err.find(line.str()), std::string::npos) << r.err;

    const Result video = Run("ffprobe",
                             "-v error -select_streams v -show_entries stream=codec_name,"
                             "width,height,pix_fmt,color_range,color_space,color_transfer,"
                             "color_primaries,r_frame_rate,duration -of compact clip.mp4");
    std::ostringstream tags;
    tags << "codec_name=h264|width=" << c.width << "|height=" << c.height
         << "|pix_fmt=yuv420p|color_range=tv|color_space=bt709|color_transfer=bt709|"
            "color_primaries=bt709|r_frame_rate="
         << c.rate;
    EXPECT_NE(video.out.find(tags.str()), std::string::npos) << video.out;
    const Result audio = Run("ffprobe",
                             "-v error -select_streams a -show_entries stream=codec_name,"
                             "duration -of compact clip.mp4");
    EXPECT_NE(audio.out.find("codec_name=aac"), std::string::npos) << audio.out;
    EXPECT_NEAR(After(audio.out, "duration="), After(video.out, "duration="), 1 / c.fps)
        << c.preset;

    const std::string file = ReadText(dir_ / "clip.mp4");
    EXPECT_LT(file.find("moov"), file.find("mdat")) << c.preset << ": the index is at the front";

    ASSERT_EQ(Run("ffmpeg",
                  "-v error -i clip.mp4 -frames:v 1 -vf scale=320:200:flags=neighbor "
                  "-f rawvideo -pix_fmt rgb24 -y first.rgb")
                  .status,
              0);
    EXPECT_GT(Psnr(ReadText(dir_ / "first.rgb"), ReadText(dir_ / "picture.rgb")), 25) << c.preset;

    const Result loudness = Run("ffmpeg",
                                "-hide_banner -nostats -i clip.mp4 -vn -af "
                                "ebur128=peak=true -f null -");
    EXPECT_NEAR(After(loudness.err, "I:"), -16, 1) << c.preset;
    EXPECT_LT(After(loudness.err, "Peak:"), -1) << c.preset;
  }
}

// A greeting's own picture is the first frame; --volume moves the loudness on from the level.
TEST_F(Video, FirstFrameIsTheOwnPictureAndVolumeGoesOnTop) {
  const std::string picture = VESNA_SOURCE_DIR "/docs/greeting/coffee.png";
  ASSERT_EQ(Run(VESNA_PROGRAM, "--picture " + picture + " --dump-data data").status, 0);
  ASSERT_EQ(
      Run("ffmpeg", "-v error -i data/picture.bmp -f rawvideo -pix_fmt rgb24 picture.rgb").status,
      0);
  const Result r =
      Run(VESNA_PROGRAM, "--picture " + picture +
                             " --video clip.webm --video-cover none --keys esc@1 --volume -6");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Run("ffmpeg",
                "-v error -i clip.webm -frames:v 1 -vf scale=320:200:flags=neighbor "
                "-f rawvideo -pix_fmt rgb24 -y first.rgb")
                .status,
            0);
  EXPECT_GT(Psnr(ReadText(dir_ / "first.rgb"), ReadText(dir_ / "picture.rgb")), 25);
  const Result loudness =
      Run("ffmpeg", "-hide_banner -nostats -i clip.webm -vn -af ebur128 -f null -");
  EXPECT_NEAR(After(loudness.err, "I:"), -22, 1);
}

// The still a messenger shows is the picture with the first words on it, held in silence for a
// second before the run: two greetings' videos open differently.
TEST_F(Video, TheCoverShowsTheWordsForASecond) {
  ASSERT_EQ(Run(VESNA_PROGRAM, "--dump-data data").status, 0);
  ASSERT_EQ(
      Run("ffmpeg", "-v error -i data/picture.bmp -f rawvideo -pix_fmt rgb24 picture.rgb").status,
      0);
  const auto frame_at = [&](const std::string& video, const char* seconds) {
    EXPECT_EQ(Run("ffmpeg", std::string("-v error -ss ") + seconds + " -i " + video +
                                " -frames:v 1 -vf scale=320:200:flags=neighbor -f rawvideo "
                                "-pix_fmt rgb24 -y frame.rgb")
                  .status,
              0);
    return ReadText(dir_ / "frame.rgb");
  };
  const struct {
    const char* video;
    std::string options;
  } greetings[] = {
      {"builtin.mp4", ""},
      {"mum.mp4", "--text " VESNA_SOURCE_DIR "/docs/greeting/mum.txt"},
  };
  std::vector<std::string> covers;
  for (const auto& g : greetings) {
    const Result r =
        Run(VESNA_PROGRAM, std::string("--video ") + g.video + " --keys esc@1 " + g.options);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind(std::string(g.video) + ": 0:20.0, ", 0), 0u) << r.err;
    covers.push_back(frame_at(g.video, "0"));
    const double against_picture = Psnr(covers.back(), ReadText(dir_ / "picture.rgb"));
    EXPECT_GT(against_picture, 12) << g.video << ": the picture, under the words";
    EXPECT_LT(against_picture, 25) << g.video << ": the words are on it";
    EXPECT_GT(Psnr(frame_at(g.video, "0.9"), covers.back()), 35) << g.video << ": held";
    const Result quiet = Run("ffmpeg", std::string("-hide_banner -nostats -t 0.95 -i ") + g.video +
                                           " -vn -af volumedetect -f null -");
    EXPECT_LT(After(quiet.err, "max_volume:"), -80) << g.video << ": silent";
  }
  EXPECT_LT(Psnr(covers[0], covers[1]), 25);
}

// A long greeting's message video, some five and a half minutes, fits what messengers take in
// either container, the whole run in it. Each container is a test of its own, as each run
// encodes the whole greeting, which on a machine of two cores takes minutes.
class LongVideo : public Video, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongVideo, ALongGreetingFitsAMessage) {
  std::string text;
  const char* words[] = {"dear",    "mum",     "thank you", "for every",
                         "morning", "and cup", "of coffee"};
  for (int line = 0; line < 300; ++line)
    text += std::string(words[line % 7]) + " " + words[(line * 3 + 1) % 7] + " " +
            words[(line * 5 + 2) % 7] + "\n";
  Write("long.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::string video = GetParam();
  const Result r =
      Run(VESNA_PROGRAM, "--text long.txt --video " + video, "", "out.txt", kLongRunSeconds);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(fs::file_size(dir_ / video), pc::kMessageBytes) << video << ": " << r.err;
  const Result probe =
      Run("ffprobe", "-v error -show_entries format=duration -of compact " + video);
  EXPECT_GT(After(probe.out, "duration="), 5 * 60 + 20) << video;
}

INSTANTIATE_TEST_SUITE_P(BothContainers, LongVideo, ::testing::Values("long.mp4", "long.webm"),
                         [](const auto& container) {
                           return std::string(container.param).substr(5);  // "mp4", "webm"
                         });

// ffmpeg stand-ins whose file comes out too large: the video is made again at a lower bitrate
// until it fits, and when it never does, the run says so and what makes it smaller.
TEST_F(Video, AMessageVideoThatComesOutTooLargeIsMadeAgainSmaller) {
  fs::create_directories(dir_ / "bin");
  const struct {
    const char* name;
    const char* second_size;  // of the files after the first
    int calls;
    const char* said;
  } cases[] = {
      {"fits", "1000000", 2, "came out at 17.0 MB, more than the 16 MB messengers take; making it"},
      {"never", "17000000", 3, "clip.mp4 is 17.0 MB, more than the 16 MB messengers take; --short"},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "calls");
    std::ofstream(dir_ / "bin/ffmpeg")
        << "#!/bin/sh\ncat <&3 >/dev/null & cat >/dev/null; wait\n"
        << "for a; do out=$a; done; out=${out#file:}; size=17000000\n"
        << "[ -e calls ] && size=" << c.second_size << "\n"
        << "head -c $size /dev/zero >\"$out\"; echo \"$*\" >>calls\n";
    fs::permissions(dir_ / "bin/ffmpeg", fs::perms::owner_all);
    const Result r = Run(VESNA_PROGRAM, "--video clip.mp4 --keys esc@1",
                         "PATH=" + (dir_ / "bin").string() + ":$PATH");
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out.find("Who made this intro:"), r.out.rfind("Who made this intro:")) << c.name;
    std::vector<double> rates;
    std::istringstream calls(ReadText(dir_ / "calls"));
    for (std::string line; std::getline(calls, line);) rates.push_back(After(line, "-b:v "));
    ASSERT_EQ(rates.size(), static_cast<std::size_t>(c.calls)) << c.name;
    for (std::size_t i = 1; i < rates.size(); ++i) EXPECT_LT(rates[i], rates[i - 1]) << c.name;
  }
}

}  // namespace
