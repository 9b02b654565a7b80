#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "base/cp866.h"
#include "data/builtin.h"
#include "scenes/scroller.h"

namespace scenes {
namespace {

struct GreetingLine {
  int leading_spaces;
  std::u32string_view text;
};

// The greeting as it is meant to read: leading spaces, text, a line feed each.
constexpr GreetingLine kGreeting[] = {
    {0, U""},
    {0, U""},
    {0, U""},
    {0, U""},
    {0, U""},
    {0, U"Hello, dear"},
    {11, U"girls"},
    {15, U"and"},
    {18, U"women!"},
    {0, U""},
    {0, U""},
    {0, U"Здравствуйте, дорогие"},
    {19, U"девушки"},
    {24, U"и"},
    {25, U"женщины!"},
    {0, U""},
    {0, U"Поздравляем вас с праздником"},
    {28, U"Весны!"},
    {0, U"С ВАШИМ ПРАЗДНИКОМ - ДНЕМ 8 МАРТА!"},
    {0, U""},
    {5, U"Желаем вам всего самого лучшего,"},
    {8, U"Счастья, здоровья и денег!"},
    {0, U""},
    {10, U"Остальное все купите... :)"},
    {0, U""},
    {0, U""},
    {11, U"Оставайтесь всегда такими же,"},
    {10, U"как всегда, Красивыми"},
    {8, U"и Привлекательными..."},
    {0, U""},
    {6, U"Вы всегда вносите в нашу жизнь"},
    {8, U"любовь и красоту!"},
    {6, U"Без вас жизнь стала бы скучной и"},
    {5, U"однообразной!"},
    {0, U"Вы загадочные, прекрасные, неповторимые"},
    {24, U"и дарящие жизнь!"},
    {0, U""},
    {0, U""},
    {8, U"М Ы  В А С  Л Ю Б И М  ! ! ! "},
    {0, U""},
};

TEST(GreetingTextTest, HoldsTheFortyOneLinesEndedByAZero) {
  std::vector<std::uint8_t> expected;
  for (const GreetingLine& line : kGreeting) {
    expected.insert(expected.end(), line.leading_spaces, ' ');
    for (char32_t c : line.text) expected.push_back(base::UnicodeToCp866(c).value());
    expected.push_back('\n');
  }
  expected.push_back(0);  // line 41 is the empty line the 0 ends
  const auto text = data::Greeting();
  ASSERT_EQ(text.size(), 751u);
  EXPECT_TRUE(std::equal(text.begin(), text.end(), expected.begin(), expected.end()));
  EXPECT_LE(std::ranges::max(text), 239);
}

bool GlyphRowBlank(std::uint8_t c, int row) {
  return data::Font()[c * kGlyphRows + row] == 0;
}

std::vector<std::uint8_t> Glyph(std::uint8_t c) {
  const auto font = data::Font();
  return {font.begin() + c * kGlyphRows, font.begin() + (c + 1) * kGlyphRows};
}

// Latin 32-126; Cyrillic 128-175, 224-239; Ё and ё at 240, 241.
std::vector<std::uint8_t> Letters() {
  std::vector<std::uint8_t> letters;
  for (int c = 32; c <= 126; ++c) letters.push_back(static_cast<std::uint8_t>(c));
  for (int c = 128; c <= 175; ++c) letters.push_back(static_cast<std::uint8_t>(c));
  for (int c = 224; c <= 241; ++c) letters.push_back(static_cast<std::uint8_t>(c));
  return letters;
}

TEST(FontTest, LettersHaveBlankTopAndBottomRowsAndAShape) {
  ASSERT_EQ(data::Font().size(), 4096u);
  for (std::uint8_t c : Letters()) {
    EXPECT_TRUE(GlyphRowBlank(c, 0)) << "glyph " << int{c};
    EXPECT_TRUE(GlyphRowBlank(c, kGlyphRows - 1)) << "glyph " << int{c};
    const auto glyph = Glyph(c);
    if (c != ' ') {
      EXPECT_TRUE(std::ranges::any_of(glyph, [](auto bits) { return bits != 0; })) << int{c};
    }
  }
}

// Every Cyrillic letter has a shape of its own (the capitals and small letters apart).
TEST(FontTest, CyrillicLettersAreAllDifferent) {
  std::set<std::vector<std::uint8_t>> shapes;
  int letters = 0;
  for (std::uint8_t c : Letters()) {
    if (c < 128) continue;
    shapes.insert(Glyph(c));
    ++letters;
  }
  EXPECT_EQ(shapes.size(), static_cast<std::size_t>(letters));
}

// A Cyrillic letter may share its glyph only with the Latin letter or digit it looks like
// in print; и drawn as a Latin u, say, would misspell every line it is in.
TEST(FontTest, CyrillicLettersBorrowOnlyTrueLookAlikes) {
  const std::u32string_view cyrillic = U"АВЕЗКМНОРСТХаеорсух";
  const std::string_view latin = "ABE3KMHOPCTXaeopcyx";
  for (std::uint8_t c : Letters()) {
    if (c < 128) continue;
    const std::size_t pair = cyrillic.find(base::Cp866ToUnicode(c));
    for (int l = 33; l <= 126; ++l) {
      const bool look_alike = pair != std::u32string_view::npos && latin[pair] == l;
      EXPECT_EQ(Glyph(c) == Glyph(static_cast<std::uint8_t>(l)), look_alike)
          << "glyph " << int{c} << " and '" << static_cast<char>(l) << "'";
    }
  }
}

// The whole text through the real font: only 0 and 255 reach the layer, and once it has gone
// by, the layer is clear again for good.
TEST(BuiltInScrollTest, TextPixelsAreAlways255AndLeaveNoTrace) {
  auto layer = std::make_unique<platform::Plane>();
  Scroller state;
  constexpr int kFeedSteps = 41 * kGlyphRows;
  for (int step = 0; step < kFeedSteps + 200; ++step) {
    ScrollTextRow(*layer, state, data::Greeting(), data::Font());
    ASSERT_TRUE(std::all_of(layer->begin(), layer->begin() + platform::kPixels,
                            [](auto v) { return v == 0 || v == kTextColour; }));
  }
  EXPECT_TRUE(std::all_of(layer->begin(), layer->end(), [](auto v) { return v == 0; }));
  EXPECT_EQ(state.TextPointer, 749u);  // the last line feed, before the 0 at 750
}

}  // namespace
}  // namespace scenes
