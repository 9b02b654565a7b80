#include "driver/cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trace/key_script.h"

namespace {

std::optional<driver::Options> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "vesna");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return driver::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, KeysAndScreenshots) {
  std::string error;
  const auto o = Parse({"--headless", "--keys", "esc@3,30@3,esc-up@9,255@1", "--screenshot",
                        "70:a.png", "--screenshot", "1:b.png"},
                       error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->session.keys.size(), 4u);
  EXPECT_EQ(o->session.keys[0].code, 1);
  EXPECT_EQ(o->session.keys[1].code, 30);
  EXPECT_EQ(o->session.keys[2].code, 129);
  EXPECT_EQ(o->session.keys[2].retrace, 9u);
  EXPECT_EQ(o->session.screenshots[0].retrace, 70u);
  EXPECT_EQ(o->session.screenshots[1].path, "b.png");
  EXPECT_EQ(o->session.escape_at, trace::kHeadlessEscapeRetrace);
}

TEST(CommandLine, VolumeInDecibels) {
  const std::pair<const char*, int> cases[] = {{"0", 0},  {"-40", -400}, {"+6", 60},
                                               {"6", 60}, {"-2.5", -25}, {"-0.1", -1}};
  for (const auto& [text, tenths] : cases) {
    std::string error;
    const auto o = Parse({"--volume", text}, error);
    ASSERT_TRUE(o) << text << ": " << error;
    EXPECT_EQ(o->session.volume_tenths, tenths) << text;
  }
}

// A value follows its option or is joined to it with "=", a negative one included.
TEST(CommandLine, ValuesInBothForms) {
  for (const auto& args : {std::vector<std::string>{"--picture-fit", "pad", "--volume", "-6",
                                                    "--trace", "t.txt", "--screenshot", "5:a.png"},
                           std::vector<std::string>{"--picture-fit=pad", "--volume=-6",
                                                    "--trace=t.txt", "--screenshot=5:a.png"}}) {
    std::string error;
    const auto o = Parse(args, error);
    ASSERT_TRUE(o) << args[0] << ": " << error;
    EXPECT_EQ(o->greeting.picture_options.fit, greeting::Fit::kPad);
    EXPECT_EQ(o->session.volume_tenths, -60);
    EXPECT_EQ(o->session.trace_path, "t.txt");
    ASSERT_EQ(o->session.screenshots.size(), 1u);
    EXPECT_EQ(o->session.screenshots[0].retrace, 5u);
  }
}

// A file manager opens a card with its name alone.
TEST(CommandLine, ACardNamedAloneIsPlayed) {
  std::string error;
  const auto o = Parse({"--fullscreen", "mum.vesna"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->greeting.card, "mum.vesna");
  EXPECT_TRUE(o->fullscreen);
}

TEST(CommandLine, ATitleAndWhereItIsDrawn) {
  std::string error;
  auto o = Parse({"--title", "Dzień Matki", "--picture", "me.jpg", "--title-on-picture"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->greeting.title, "Dzień Matki");
  EXPECT_TRUE(o->greeting.title_on_picture);
  EXPECT_TRUE(o->greeting.Any());
  o = Parse({"--headless"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_FALSE(o->greeting.title);
}

// Every mistake is refused with a message that says what is wrong.
TEST(CommandLine, MistakesAreRefusedWithAMessage) {
  const struct {
    std::vector<std::string> args;
    const char* message_part;
  } cases[] = {
      {{"--bogus"}, "unknown option"},
      {{"--trace"}, "needs a value"},
      {{"--keys", "esc"}, "CODE@N"},
      {{"--keys", "256@1"}, "CODE@N"},
      {{"--keys", "1@0"}, "CODE@N"},
      {{"--keys", "1@2,"}, "CODE@N"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "x"}, "--scale"},
      {{"--volume", "-40.1"}, "--volume"},
      {{"--volume", "6.1"}, "--volume"},
      {{"--volume", "-2.55"}, "--volume"},
      {{"--volume", "1."}, "--volume"},
      {{"--volume", "--1"}, "--volume"},
      {{"--volume", ""}, "--volume"},
      {{"--screenshot", "5"}, "N:FILE"},
      {{"--screenshot", "0:a.png"}, "N:FILE"},
      {{"a.vesna", "b.vesna"}, "'b.vesna': one card only"},
      {{"--card", "a.vesna", "b.vesna"}, "one card only"},
      {{"--wav", "a.mp3"}, "--wav a.mp3: .mp3 names another format"},
      {{"--vgm", "a.wav"}, "name it .vgm"},
      {{"--title", " "}, "--title: the title is empty"},
      {{"--title-on-picture"}, "--title-on-picture goes with --title"},
      {{"--trace", "a", "--trace=b"}, "--trace is given more than once"},
      {{"--picture-fit=pad", "--picture-fit", "crop"}, "--picture-fit is given more than once"},
      {{"--wav="}, "--wav needs a value, not an empty one"},
      {{"--headless=no"}, "--headless takes no value"},
      {{"--text", "a.txt", "--bogus"}, "unknown option '--bogus'"},
      {{"--wrap", "--no-wrap"}, "--wrap and --no-wrap cannot be used together"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
  }
}

}  // namespace
