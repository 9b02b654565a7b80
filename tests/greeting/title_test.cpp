#include "greeting/title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builtin.h"
#include "data/title.h"
#include "greeting/picture.h"

namespace greeting {
namespace {

struct Box {
  int top = 200, bottom = -1, left = 320, right = -1;
  int lit = 0;
};

Box LitBox(const std::vector<std::uint8_t>& logo) {
  Box box;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (logo[static_cast<std::size_t>(y) * 320 + x] == 0) continue;
      ++box.lit;
      box = {std::min(box.top, y), std::max(box.bottom, y), std::min(box.left, x),
             std::max(box.right, x), box.lit};
    }
  }
  return box;
}

// In every script a greeting may use, the words are drawn large: they fill the box across or
// down, never leaving it.
TEST(TitleLogo, FillsTheLogosBoxInEveryScript) {
  const char* titles[] = {"Dzień Matki i Kobiet",
                          "С 8 Марта, мама!",
                          "Χρόνια πολλά",
                          "Chúc mừng 8/3",
                          "დედას",
                          "Մայրիկին",
                          "妈妈节日快乐",
                          "お母さん",
                          "어머니",
                          "Mum\nand Gran",
                          "a"};
  for (const char* title : titles) {
    std::vector<std::uint8_t> logo;
    std::string problem;
    ASSERT_TRUE(TitleLogo(title, logo, problem)) << title << ": " << problem;
    EXPECT_EQ(CheckLogo(logo), "") << title;
    const Box box = LitBox(logo);
    const bool fills_across = box.right - box.left >= (kLogoRight - kLogoLeft) * 9 / 10;
    const bool fills_down = box.bottom - box.top >= (kLogoBottom - kLogoTop) * 9 / 10;
    EXPECT_TRUE(fills_across || fills_down) << title;
    EXPECT_GT(box.lit, 2000) << title;
  }
  // A break between the words when two lines let them grow.
  std::vector<std::uint8_t> one, two;
  std::string problem;
  ASSERT_TRUE(TitleLogo("Dzień Matki i Kobiet", one, problem));
  ASSERT_TRUE(TitleLogo("Dzień Matki\ni Kobiet", two, problem));
  EXPECT_EQ(one, two);
}

TEST(TitleLogo, WordsThatCannotBeATitleAreRefused) {
  const struct {
    std::string title;
    const char* problem;
  } cases[] = {
      {"", "the title is empty"},
      {" \n ", "the title is empty"},
      {"one\ntwo\nthree", "the title has 3 lines; it may have 2"},
      {std::string(49, 'a'), "the title is 49 characters long; at most 48 fit"},
      {"a\tb", "the title holds U+0009, a control character"},
      {"caf\xE9", "the title is not UTF-8"},
      {"🦄 Mum",
       "'🦄' (U+1F984) is not in the title's fonts (they have Latin, Greek, Cyrillic, Georgian, "
       "Armenian, Chinese, Japanese and Korean letters)"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> logo = {7};
    std::string problem;
    EXPECT_FALSE(TitleLogo(c.title, logo, problem)) << c.title;
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(CheckTitle(c.title), c.problem);
  }
  EXPECT_EQ(CheckTitle(std::string(48, 'a')), "");
  // Combining accents are set as the letters they make.
  EXPECT_EQ(CheckTitle("Dzien\xCC\x81"), "");
}

TEST(TitleLogo, ALogoFromElsewhereIsChecked) {
  std::vector<std::uint8_t> logo(kLogoBytes, 0);
  EXPECT_EQ(CheckLogo(logo), "");
  EXPECT_EQ(CheckLogo(std::vector<std::uint8_t>(3)), "a logo is 64000 bytes, not 3");
  logo[320 * 100 + 100] = 1;
  EXPECT_EQ(CheckLogo(logo), "byte 32100 of the logo is neither 0 nor 254");
  logo[320 * 100 + 100] = kLogoLit;
  EXPECT_EQ(CheckLogo(logo), "");
  logo[320 * 40 + 100] = kLogoLit;
  EXPECT_EQ(CheckLogo(logo), "the logo has a pixel outside rows 41-147 and columns 16-294");
}

// On the lilies, the words take the caption's place: only the upper part changes, in the
// picture's own colours, and the white of the greeting text stays unused.
TEST(CaptionPicture, DrawsTheWordsInTheCaptionsPlace) {
  const auto bare = data::UncaptionedPicture();
  ASSERT_EQ(bare.size(), kPictureBytes);
  std::vector<std::uint8_t> captioned;
  std::string problem;
  ASSERT_TRUE(CaptionPicture("Dzień Matki i Kobiet", bare, captioned, problem)) << problem;
  EXPECT_EQ(CheckPicture(captioned), "");
  int changed = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::size_t at = 1078 + static_cast<std::size_t>(199 - y) * 320 + x;
      if (captioned[at] == bare[at]) continue;
      ++changed;
      EXPECT_TRUE(y >= 8 && y < 90 && x >= 16 && x < 306) << x << ", " << y;
    }
  }
  EXPECT_GT(changed, 4000);
  // The bare picture is the built-in one with its caption gone and nothing else moved.
  const auto builtin = data::Picture();
  EXPECT_TRUE(std::equal(bare.begin(), bare.begin() + 1078, builtin.begin()));
  for (std::size_t at = 1078; at < 1078 + 320 * 90; ++at) ASSERT_EQ(bare[at], builtin[at]) << at;
  EXPECT_FALSE(CaptionPicture("", bare, captioned, problem));
  EXPECT_FALSE(CaptionPicture("Mum", bare.first(100), captioned, problem));
}

}  // namespace
}  // namespace greeting
