#include <gtest/gtest.h>

#include <vector>

#include "base/crc32.h"
#include "data/builtin.h"
#include "greeting/card.h"
#include "greeting/text.h"
#include "greeting/title.h"
#include "greeting/tune.h"
#include "tests/support/files.h"

namespace greeting {
namespace {

std::vector<std::uint8_t> Vec(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

Card FullCard() {
  Card card;
  const std::string text = "Hello, Mum!\nС 8 Марта! ♥ Dzień Kobiet\n";
  TextResult converted = ConvertText(std::vector<std::uint8_t>(text.begin(), text.end()));
  card.text = std::move(converted.greeting);
  card.font = std::move(converted.font);
  card.characters = std::move(converted.characters);
  card.picture = Vec(data::Picture());
  card.tune = Vec(data::Tune());
  return card;
}

TEST(CardTest, RoundTripKeepsEveryByte) {
  const Card card = FullCard();
  const auto bytes = WriteCard(card);
  EXPECT_EQ(bytes.size(), 8 + 4 * 12 + card.text.size() + card.font.size() + 256 * 4 +
                              card.picture.size() + card.tune.size() + 12);
  Card back;
  std::string problem;
  ASSERT_TRUE(ReadCard(bytes, back, problem)) << problem;
  EXPECT_EQ(back.text, card.text);
  EXPECT_EQ(back.font, card.font);
  EXPECT_EQ(back.characters, card.characters);
  EXPECT_EQ(WordsOf(back.text, back.characters), "Hello, Mum!\nС 8 Марта! ♥ Dzień Kobiet\n");
  EXPECT_EQ(back.picture, card.picture);
  EXPECT_EQ(back.tune, card.tune);

  Card titled = card;
  const std::string title = "Dzień Matki";
  ASSERT_TRUE(TitleLogo(title, titled.logo, problem)) << problem;
  titled.title.assign(title.begin(), title.end());
  ASSERT_TRUE(ReadCard(WriteCard(titled), back, problem)) << problem;
  EXPECT_EQ(back.logo, titled.logo);
  EXPECT_EQ(back.title, titled.title);

  // The words as typed and their layout travel beside the laid-out text they give.
  const std::string typed = "  Happy International Women's Day, dear Mum and Gran!\r\n";
  Card worded;
  worded.layout = {.wrap = true, .center = true};
  TextResult laid_out =
      ConvertText(std::vector<std::uint8_t>(typed.begin(), typed.end()), worded.layout);
  worded.text = laid_out.greeting;
  worded.font = laid_out.font;
  worded.characters = laid_out.characters;
  worded.words.assign(typed.begin(), typed.end());
  ASSERT_TRUE(ReadCard(WriteCard(worded), back, problem)) << problem;
  EXPECT_EQ(back.words, worded.words);
  EXPECT_TRUE(back.layout.wrap && back.layout.center);

  Card text_only;
  text_only.text = card.text;
  text_only.font = card.font;
  text_only.characters = card.characters;
  ASSERT_TRUE(ReadCard(WriteCard(text_only), back, problem)) << problem;
  EXPECT_EQ(back.text, card.text);
  EXPECT_TRUE(back.picture.empty());
  EXPECT_TRUE(back.tune.empty());
}

TEST(CardTest, EveryTruncationIsRefused) {
  const auto bytes = WriteCard(FullCard());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Card card;
    card.text = {1};  // a refusal leaves what was there
    std::string problem;
    ASSERT_FALSE(ReadCard(std::span(bytes).first(size), card, problem)) << size;
    ASSERT_FALSE(problem.empty());
    ASSERT_EQ(card.text, std::vector<std::uint8_t>{1});
  }
}

TEST(CardTest, DamageIsRefusedWithWhatIsWrong) {
  const auto good = WriteCard(FullCard());
  const std::size_t text_at = 8,
                    picture_at = text_at + 12 + FullCard().text.size() + 12 + kFontBytes + 1024;
  auto Damaged = [&](std::size_t at, std::uint8_t xor_with) {
    auto bytes = good;
    bytes[at] ^= xor_with;
    return bytes;
  };
  auto Problem = [](const std::vector<std::uint8_t>& bytes) {
    Card card;
    std::string problem;
    EXPECT_FALSE(ReadCard(bytes, card, problem));
    return problem;
  };
  EXPECT_EQ(Problem(Damaged(0, 1)), "not a greeting card (it does not start with \"VESNACD1\")");
  EXPECT_EQ(Problem(Damaged(text_at + 8, 1)),
            "chunk 'TEXT' at byte 8 is damaged (its CRC-32 does not match)");
  EXPECT_EQ(Problem(Damaged(picture_at + 1000, 0x80)),
            "chunk 'PICT' at byte " + std::to_string(picture_at) +
                " is damaged (its CRC-32 does not match)");
  EXPECT_EQ(Problem(Damaged(text_at + 7, 1)).substr(0, 10), "cut short ");
  EXPECT_EQ(Problem(Damaged(text_at, 0x20)),
            "chunk 'tEXT' at byte 8 is damaged (its CRC-32 does not match)");
  // Every single flipped bit of a sample of positions.
  for (std::size_t at = 0; at < good.size(); at += 61) EXPECT_NE(Problem(Damaged(at, 4)), "") << at;

  auto after_end = good;
  after_end.push_back(0);
  EXPECT_EQ(Problem(after_end), "bytes after the END chunk");

  Card twice = FullCard();
  auto doubled = WriteCard(twice);
  const auto text_chunk = std::vector<std::uint8_t>(
      good.begin() + 8,
      good.begin() + static_cast<std::ptrdiff_t>(12 + FullCard().text.size()) + 8);
  doubled.insert(doubled.begin() + 8, text_chunk.begin(), text_chunk.end());
  EXPECT_EQ(Problem(doubled), "chunk 'TEXT' appears twice");
}

// What a card holds is checked as the options check it: a card made by hand with a broken
// item is refused like the item would be.
TEST(CardTest, ItemsAreCheckedAsTheirOptionsCheckThem) {
  auto Problem = [](const Card& card) {
    Card back;
    std::string problem;
    EXPECT_FALSE(ReadCard(WriteCard(card), back, problem));
    return problem;
  };
  Card text;
  text.text = {'a', 0};
  EXPECT_EQ(Problem(text), "chunk 'TEXT': the text does not end with a line feed and a 0");
  Card picture;
  picture.picture = {'B', 'M'};
  EXPECT_EQ(Problem(picture), "chunk 'PICT': the picture is 2 bytes, not 65078");
  Card tune;
  tune.tune = Vec(data::Tune());
  tune.tune.resize(40);
  EXPECT_EQ(Problem(tune), "chunk 'TUNE': " + CheckTune(tune.tune));
  EXPECT_NE(CheckTune(tune.tune), "");
  EXPECT_EQ(CheckTune(data::Tune()), "");
  // One byte more than the player reaches, though the validator passes what it reaches.
  Card long_tune;
  long_tune.tune = Vec(data::Tune());
  long_tune.tune.resize(65'537);
  EXPECT_EQ(Problem(long_tune),
            "chunk 'TUNE': the module is 65537 bytes, more than the 65536 the player can reach");
  long_tune.tune.resize(65'536);
  EXPECT_EQ(CheckTune(long_tune.tune), "");
  Card text_coloured;
  text_coloured.picture = Vec(data::Picture());
  text_coloured.picture[1078 + 320 * 100 + 160] = 255;
  EXPECT_EQ(
      Problem(text_coloured),
      "chunk 'PICT': the picture uses entry 255, which is the text's: the text would not show "
      "there");

  const Card full = FullCard();
  Card short_font = full;
  short_font.font.resize(3);
  EXPECT_EQ(Problem(short_font), "chunk 'FONT': a font is 5120 bytes, not 1027");
  Card no_character = full;
  no_character.characters[40] = 0xD800;
  EXPECT_EQ(Problem(no_character), "chunk 'FONT': code 40 stands for no character");
  Card font_only;
  font_only.font = full.font;
  EXPECT_EQ(Problem(font_only), "chunk 'FONT' without the 'TEXT' chunk it belongs to");
  Card logo;
  logo.logo.assign(kLogoBytes, kLogoLit);
  EXPECT_EQ(Problem(logo),
            "chunk 'LOGO': the logo has a pixel outside rows 41-147 and columns 16-294");
  Card title;
  title.title = {'a', '\t'};
  EXPECT_EQ(Problem(title), "chunk 'TITL': the title holds U+0009, a control character");
  Card smearing = full;
  smearing.font[std::size_t{full.text[0]} * kGlyphRows + kGlyphRows - 1] = 0xFF;
  EXPECT_EQ(Problem(smearing),
            "chunk 'TEXT': line 1: the glyph of code 32 (H) reaches the bottom of its cell and "
            "would smear up the screen");
  // Words kept in a card give its text as --text lays them out, or the card is refused.
  Card unlike = full;
  unlike.words = {'H', 'i'};
  EXPECT_EQ(Problem(unlike), "chunk 'WRDS': the words do not give the card's text");
  Card tabbed = full;
  tabbed.words = {'\t'};
  EXPECT_EQ(Problem(tabbed),
            "chunk 'WRDS': the words:1:1: a tab; use spaces (the scroller has no tab stops)");
  Card unwrapped = full;
  unwrapped.words = {'H', 'i'};
  unwrapped.layout.wrap = false;
  auto flags = WriteCard(unwrapped);
  const std::string words_type = "WRDS";
  const auto at = std::search(flags.begin(), flags.end(), words_type.begin(), words_type.end());
  ASSERT_NE(at, flags.end());
  at[8] = 4;  // a flag no layout has; the CRC made again
  const std::uint32_t crc = base::Crc32(std::span(&at[8], 3), base::Crc32(std::span(&at[0], 4)));
  for (int k = 0; k < 4; ++k) at[11 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
  Card back;
  std::string problem;
  EXPECT_FALSE(ReadCard(flags, back, problem));
  EXPECT_EQ(problem, "chunk 'WRDS': the words' layout flags are not 0-3");

  // A code of the text stands for a character --text takes.
  const struct {
    char32_t c;
    const char* problem;
  } refused[] = {
      {0, "code 32 stands for no character"},
      {U'\n', "U+000A is a control character"},
      {0x202E,
       "RIGHT-TO-LEFT OVERRIDE (U+202E) is an invisible character, which the greeting cannot "
       "show: delete it"},
      {0x05D0, "'\xD7\x90' (U+05D0) is Hebrew, written right to left"},
  };
  for (const auto& r : refused) {
    Card odd = full;
    odd.characters[full.text[0]] = r.c;
    EXPECT_EQ(Problem(odd).substr(0, 22 + std::string(r.problem).size()),
              std::string("chunk 'TEXT': line 1: ") + r.problem)
        << r.problem;
  }
}

// A card made before the font travelled in cards holds a code page 866 text and no font: it
// loads, and its text is shown with the built-in font.
TEST(CardTest, ACardWithoutAFontStillLoads) {
  const std::vector<std::uint8_t> bytes =
      test_support::ReadBytes(VESNA_SOURCE_DIR "/tests/fixtures/greeting/text_only.vesna");
  Card card;
  std::string problem;
  ASSERT_TRUE(ReadCard(bytes, card, problem)) << problem;
  EXPECT_TRUE(card.font.empty());
  EXPECT_EQ(CheckGreeting(card.text), "");
  EXPECT_EQ(WordsOf(card.text, card.characters).substr(0, 12), "Hello, Mum!\n");
}

}  // namespace
}  // namespace greeting
