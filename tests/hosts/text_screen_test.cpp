// The text screen lays out what the console was sent as the BIOS does and draws it in the font.
#include "hosts/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pc::TextScreen;

// Row `row` as text, trailing blanks left out.
std::string Row(const TextScreen& s, int row) {
  std::string text;
  for (int c = 0; c < TextScreen::kColumns; ++c)
    text += s.At(c, row) == 0 ? ' ' : static_cast<char>(s.At(c, row));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextScreen, LaysOutAsTheBiosDoes) {
  TextScreen s;
  s.Write("\nWho:\r\n\tCode\r\n\nab\rX\t\xE2\x82\xAC|\xD0\x96");  // a line feed keeps the column
  EXPECT_EQ(Row(s, 0), "");
  EXPECT_EQ(Row(s, 1), "Who:");
  EXPECT_EQ(Row(s, 2), "        Code");
  EXPECT_EQ(Row(s, 3), "");
  EXPECT_EQ(Row(s, 4),
            "X       ?|\x86");  // a tab writes blanks to column 8; no euro in the page; Ж
}

TEST(TextScreen, WrapsLongLinesAndScrolls) {
  TextScreen s;
  s.Write(std::string(85, 'x'));
  EXPECT_EQ(Row(s, 0), std::string(80, 'x'));
  EXPECT_EQ(Row(s, 1), "xxxxx");
  for (int i = 0; i < 30; ++i) s.Write("\r\nline " + std::to_string(i));
  EXPECT_EQ(Row(s, 24), "line 29");
  EXPECT_EQ(Row(s, 0), "line 5");
}

// A glyph's bits become the grey pixels of its cell, bit 7 leftmost; the rest stays black.
TEST(TextScreen, DrawsWithTheFont) {
  std::vector<std::uint8_t> font(256 * 16, 0);
  font['A' * 16 + 3] = 0x81;
  TextScreen s;
  s.Write("\r\n A");
  static std::array<std::uint32_t, TextScreen::kWidth * TextScreen::kHeight> pixels;
  s.Draw(font, pixels);
  std::vector<int> grey;
  for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
    if (pixels[i] == TextScreen::kForeground)
      grey.push_back(i);
    else
      ASSERT_EQ(pixels[i], TextScreen::kBackground) << i;
  }
  const int y = 16 + 3;
  EXPECT_EQ(grey, (std::vector<int>{y * 640 + 8, y * 640 + 15}));
}

}  // namespace
