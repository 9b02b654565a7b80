#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builtin.h"
#include "data/glyphs.h"
#include "greeting/text.h"
#include "greeting/text_encoding.h"
#include "tests/support/files.h"

namespace greeting {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

std::string Messages(const TextResult& r) {
  std::string out;
  for (const Problem& p : r.problems) out += Describe("t.txt", p) + "\n";
  return out;
}

// Where a converted text does not draw `shown`: line feeds where it has them and, at each
// other byte, the glyph of the character there; empty when it draws it all.
std::string Mismatch(const TextResult& r, std::u32string_view shown) {
  if (r.greeting.size() != shown.size() + 1)
    return "the text has " + std::to_string(r.greeting.size()) + " bytes";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::uint8_t byte = r.greeting[i];
    if (shown[i] == U'\n' ? byte != '\n' : byte < kFirstCode) return "byte " + std::to_string(i);
    if (byte < kFirstCode) continue;
    const auto glyph = GlyphOf(shown[i]);
    if (glyph.empty() || !std::equal(glyph.begin(), glyph.end(), &r.font[byte * kGlyphRows]))
      return "the glyph of byte " + std::to_string(i);
  }
  return {};
}

struct Case {
  const char* name;
  std::string input;
  std::u32string shown;  // what the text shows but the final 0; empty when refused
  std::string messages;  // expected problems, one line each
  TextOptions options = {};
};

std::string Lines(int count, const std::string& line) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line + "\n";
  return s;
}

const std::string k40 = std::string(40, 'x');
const std::u32string u40 = std::u32string(40, U'x');

const Case kCases[] = {
    {"latin", "Hello, dear\n  girls!", U"Hello, dear\n  girls!\n", ""},
    {"cyrillic", "Привет, мама — С 8 Марта!", U"Привет, мама — С 8 Марта!\n", ""},
    {"yo and the code page's symbols", "ЁёЄєЇїЎў°∙·√№¤■", U"ЁёЄєЇїЎў°∙·√№¤■\n", ""},
    {"Polish, Italian, Vietnamese", "Dzień Kobiet, perché\nChúc mừng 8/3, Phụ nữ Việt Nam",
     U"Dzień Kobiet, perché\nChúc mừng 8/3, Phụ nữ Việt Nam\n", ""},
    {"Greek, Ukrainian, Kazakh", "Χρόνια πολλά!\nЗ Днем матері! Құттықтаймын",
     U"Χρόνια πολλά!\nЗ Днем матері! Құттықтаймын\n", ""},
    {"quotes, dashes, ellipsis, euro", "«Мама» „Dzień” “dear” – … €",
     U"«Мама» „Dzień” “dear” – … €\n", ""},
    {"hearts, flowers and emoji; a variation selector is no character",
     "❤\uFE0F♥ 🌷🌸 💐 🙂\uFE0F!", U"❤♥ 🌷🌸 💐 🙂!\n", ""},
    {"letters typed with combining marks, in either order, on a letter with accents too",
     "Vie\u0302\u0323t Nam, cafe\u0301, o\u031B\u0301, a\u0323\u0302, \u00E2\u0301, \u1EA1\u0306",
     U"Việt Nam, café, ớ, ậ, ấ, ặ\n", ""},
    {"a mark no letter with a glyph has", "e\u0301\u0301 q\u0301", U"",
     "t.txt:1:2: '\xCC\x81' (U+0301) is a combining accent: type the accented letter itself "
     "(also at 1:3 and 1:6)\n"},
    {"40 characters", k40, u40 + U"\n", ""},
    {"41 characters",
     k40 + "y\n",
     U"",
     "t.txt:1:41: the line is 41 characters long; at most 40 fit across the screen (without "
     "--no-wrap long lines wrap at a space)\n",
     {.wrap = false}},
    {"a glyph that reaches the cell's bottom", "\xE2\x96\x88", U"",
     "t.txt:1:1: '\xE2\x96\x88' (U+2588) cannot be used: its glyph reaches the bottom of the "
     "character cell and would smear up the screen\n"},
    {"CRLF", "one\r\ntwo\r\n", U"one\ntwo\n", ""},
    {"byte-order mark", "\xEF\xBB\xBFhi\n", U"hi\n", ""},
    {"empty file", "", U"", "t.txt:1:1: the text is empty\n"},
    {"only a byte-order mark", "\xEF\xBB\xBF", U"", "t.txt:1:1: the text is empty\n"},
    {"only empty lines", "\n\n\n", U"\n\n\n", ""},
    {"only variation selectors", "\xEF\xB8\x8F\xEF\xB8\x8F", U"", "t.txt:1:1: the text is empty\n"},
    // Plain text with one broken character is no text in a code page.
    {"an overlong sequence", "ok \xC0\xAF ok\n", U"",
     "t.txt:1:4: not UTF-8 (bytes that start no character) (also at 1:5)\n"},
    {"a surrogate", "x \xED\xA0\x80", U"",
     "t.txt:1:3: not UTF-8 (bytes that start no character) (also at 1:4 and 1:5)\n"},
    {"a five-byte sequence", "Mum\n\xF8\x88\x80\x80\x80!", U"",
     "t.txt:2:1: not UTF-8 (bytes that start no character) (also at 2:2, 2:3, 2:4 and 2:5)\n"},
    {"cut short inside a character", "Happy 8 March \xE2\x99", U"",
     "t.txt:1:15: not UTF-8 (bytes that start no character) (also at 1:16)\n"},
    {"tab", "a\tb", U"", "t.txt:1:2: a tab; use spaces (the scroller has no tab stops)\n"},
    {"control character and lone CR", "a\x07\nb\rc", U"",
     "t.txt:1:2: U+0007 is a control character\n"
     "t.txt:2:2: the lines end with CR alone, as on old Macs: save the text with LF or CR LF "
     "line ends\n"},
    {"old Mac line ends", "one\rtwo\rthree\r", U"",
     "t.txt:1:4: the lines end with CR alone, as on old Macs: save the text with LF or CR LF "
     "line ends (also at 1:8 and 1:14)\n"},
    {"not UTF-8", "ok\n\xFF\xC0\x80x\xED\xA0\x80", U"",
     "t.txt:2:1: not UTF-8 (bytes that start no character) (also at 2:2, 2:3, 2:5, 2:6 and "
     "2:7)\n"},
    {"UTF-16 little-endian after its mark", std::string("\xFF\xFEH\0i\0\n\0\x1F\x04\r\0\n\0", 14),
     U"Hi\nП\n", ""},
    {"UTF-16 big-endian after its mark, an emoji the font lacks",
     std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), U"",
     "t.txt:1:2: '\xF0\x9F\x98\x80' (U+1F600) is an emoji not in the font; it has " +
         std::string(kDrawnSymbols) + "\n"},
    {"UTF-16 with an unpaired surrogate and an odd byte",
     std::string("\xFF\xFE"
                 "a\0\x00\xDC"
                 "b",
                 7),
     U"", "t.txt:1:2: not UTF-16 (bytes that start no character) (also at 1:3)\n"},
    {"every problem, in order",
     "\tok\n" + k40 + "\xD7\xA9",
     U"",
     "t.txt:1:1: a tab; use spaces (the scroller has no tab stops)\n"
     "t.txt:2:41: '\xD7\xA9' (U+05E9) is Hebrew, written right to left: the greeting runs left to "
     "right only; the greeting can show " +
         std::string(kScriptsShown) +
         "\n"
         "t.txt:2:41: the line is 41 characters long; at most 40 fit across the screen (without "
         "--no-wrap long lines wrap at a space)\n",
     {.wrap = false}},

    // Wrapped (unless --no-wrap) and --center
    {"wrapped at the last space that fits",
     "Happy International Women's Day, dear Mum and Gran!",
     U"Happy International Women's Day, dear\nMum and Gran!\n",
     "",
     {.wrap = true}},
    {"wrapped: indentation kept, spaces at the break dropped",
     "  " + std::string(37, 'a') + "   bb cc",
     U"  " + std::u32string(37, U'a') + U"\nbb cc\n",
     "",
     {.wrap = true}},
    {"wrapped: a word longer than a line is broken with a hyphen",
     std::string(45, 'w') + " x",
     std::u32string(39, U'w') + U"-\nwwwwww x\n",
     "",
     {.wrap = true}},
    {"wrapped: a long word breaks after a hyphen of its own, not inside the indentation",
     "   " + std::string(30, 'a') + "-" + std::string(20, 'b'),
     std::u32string(30, U'a') + U"-\n" + std::u32string(20, U'b') + U"\n", ""},
    {"wrapped: an indented word that fits a line keeps what indentation leaves it room",
     "    abcdefghijabcdefghijabcdefghijklmnopqr", U"  abcdefghijabcdefghijabcdefghijklmnopqr\n",
     ""},
    {"wrapped: spaces after the 40th cell make no rows", "Hello" + std::string(40, ' '),
     U"Hello" + std::u32string(35, U' ') + U"\n", ""},
    {"wrapped into more lines",
     std::string(100, 'z'),
     std::u32string(39, U'z') + U"-\n" + std::u32string(39, U'z') + U"-\n" +
         std::u32string(22, U'z') + U"\n",
     "",
     {.wrap = true}},
    {"centred, spaces at both ends left out",
     "Hi\n   Mum   \n\n" + k40,
     std::u32string(19, U' ') + U"Hi\n" + std::u32string(18, U' ') + U"Mum\n\n" + u40 + U"\n",
     "",
     {.center = true}},
    {"centred: a long line is still refused with --no-wrap",
     "   " + k40 + "y  ",
     U"",
     "t.txt:1:44: the line is 41 characters long; at most 40 fit across the screen (without "
     "--no-wrap long lines wrap at a space)\n",
     {.wrap = false, .center = true}},
    {"wrapped and centred",
     "Happy International Women's Day, dear Mum and Gran!",
     U" Happy International Women's Day, dear\n" + std::u32string(13, U' ') + U"Mum and Gran!\n",
     "",
     {.wrap = true, .center = true}},
    {"2,000 lines", Lines(2000, "a"), U"", ""},
    {"2,001 lines", Lines(2001, "a"), U"",
     "t.txt:2001:1: more than 2,000 lines (the text has 2,001)\n"},
    {"2,000 lines once wrapped", Lines(1000, std::string(41, 'a')), U"", "", {.wrap = true}},
    {"2,001 lines once wrapped",
     Lines(1001, std::string(41, 'a')),
     U"",
     "t.txt:1001:1: more than 2,000 lines (the text has 2,002)\n",
     {.wrap = true}},
    {"a line of a mebibyte, wrapped",
     Lines(1,
           [] {
             std::string s;
             while (s.size() < (1u << 20)) s += "abcdefghi ";
             return s;
           }()),
     U"", "t.txt:1:1: more than 2,000 lines (the text has 26,215)\n"},
};

TEST(TextTest, TableOfInputs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TextResult r = ConvertText(Bytes(c.input), c.options);
    EXPECT_EQ(Messages(r), c.messages);
    if (!r.ok()) {
      EXPECT_TRUE(r.greeting.empty());
      EXPECT_TRUE(r.font.empty());
      continue;
    }
    ASSERT_EQ(r.font.size(), kFontBytes);
    if (!c.shown.empty()) {
      EXPECT_EQ(Mismatch(r, c.shown), "");
    }
    EXPECT_EQ(CheckGreeting(r.greeting, r.font), "");
  }
}

// Each different character gets the next code from 32 on, in the order the text first uses it,
// and its glyph at that code; the codes below 32 stay blank.
TEST(TextTest, CodesAreGivenInOrderOfFirstUse) {
  const TextResult r = ConvertText(Bytes("ba ab\n♥b"));
  ASSERT_TRUE(r.ok()) << Messages(r);
  EXPECT_EQ(r.greeting, (std::vector<std::uint8_t>{32, 33, 34, 33, 32, '\n', 35, 32, '\n', 0}));
  const char32_t order[] = {U'b', U'a', U' ', U'♥'};
  for (std::size_t k = 0; k < std::size(order); ++k) {
    const auto glyph = GlyphOf(order[k]);
    EXPECT_TRUE(std::equal(glyph.begin(), glyph.end(), &r.font[(32 + k) * kGlyphRows])) << k;
  }
  EXPECT_TRUE(std::all_of(r.font.begin(), r.font.begin() + 32 * kGlyphRows,
                          [](std::uint8_t row) { return row == 0; }));
  EXPECT_TRUE(std::all_of(r.font.begin() + 36 * kGlyphRows, r.font.end(),
                          [](std::uint8_t row) { return row == 0; }));
}

// The table's first characters, 40 a line: 224 different ones fit, the 225th is refused where
// it stands.
TEST(TextTest, AtMost224DifferentCharacters) {
  auto text = [](std::size_t count) {
    const auto table = data::Glyphs();
    std::string s;
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint8_t* record = &table[k * data::kGlyphRecordBytes];
      const char32_t c = record[0] | record[1] << 8 | record[2] << 16;
      if (c < 0x80) {
        s += static_cast<char>(c);
      } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      }
      if (k % 40 == 39) s += '\n';
    }
    return s;
  };
  const TextResult fits = ConvertText(Bytes(text(224)));
  ASSERT_TRUE(fits.ok()) << Messages(fits);
  EXPECT_EQ(*std::max_element(fits.greeting.begin(), fits.greeting.end()), 255);
  const TextResult one_more = ConvertText(Bytes(text(226)));
  ASSERT_EQ(one_more.problems.size(), 1u);
  EXPECT_EQ(Describe("t.txt", one_more.problems[0]).substr(0, 10), "t.txt:6:25");
  EXPECT_EQ(one_more.problems[0].kind, ProblemKind::kTooManyCharacters);
  EXPECT_EQ(one_more.problems[0].count, 226u);
  EXPECT_EQ(Wording(one_more.problems[0]),
            "the text needs 226 codes of the font and 224 fit: each different character takes "
            "one; use fewer different characters");
}

// A character two cells wide is its glyph's two halves, side by side, each a code of the font;
// a line breaks between such characters, where it must, and the words read back whole.
TEST(TextTest, WideCharactersTakeTwoCodes) {
  const TextResult r = ConvertText(Bytes("妈妈 Mum ა Մ\n"));
  ASSERT_TRUE(r.ok()) << Messages(r);
  const std::vector<std::uint8_t> expected = {32, 33, 32, 33, 34, 35,   36,
                                              37, 34, 38, 34, 39, '\n', 0};
  EXPECT_EQ(r.greeting, expected);
  const auto wide = WideGlyphOf(U'妈');
  ASSERT_EQ(wide.size(), 32u);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(r.font[32 * 16 + row], wide[2 * row]) << row;
    EXPECT_EQ(r.font[33 * 16 + row], wide[2 * row + 1]) << row;
  }
  EXPECT_EQ(WordsOf(r.greeting, r.characters), "妈妈 Mum ა Մ\n");

  std::string line;
  for (int i = 0; i < 21; ++i) line += "妈";
  const TextResult wrapped = ConvertText(Bytes(line + "\n"));
  ASSERT_TRUE(wrapped.ok()) << Messages(wrapped);
  // 40 cells, then the 21st character, with no hyphen between.
  const std::vector<std::uint8_t> rows(wrapped.greeting.begin(), wrapped.greeting.begin() + 44);
  std::vector<std::uint8_t> twenty;
  for (int i = 0; i < 20; ++i) twenty.insert(twenty.end(), {32, 33});
  twenty.insert(twenty.end(), {'\n', 32, 33, '\n'});
  EXPECT_EQ(rows, twenty);
  TextOptions no_wrap;
  no_wrap.wrap = false;
  EXPECT_EQ(ConvertText(Bytes(line), no_wrap).problems.size(), 1u);

  // 113 different wide characters need 226 codes.
  std::string many;
  for (char32_t c = U'一'; c < U'一' + 113; ++c) many += Utf8(c);
  const TextResult over = ConvertText(Bytes(many));
  ASSERT_EQ(over.problems.size(), 1u);
  EXPECT_EQ(Wording(over.problems[0]),
            "the text needs 226 codes of the font and 224 fit: each different character takes "
            "one, and each two cells wide takes two (113 here: 一 丁 丂 七 丄 丅 丆 万 丈 三 上 "
            "下 …)");
}

// Scripts the scroller cannot draw are refused in one message per script, naming the scripts
// it can draw; characters the font lacks are named by their kind, emoji with the font's own.
TEST(TextTest, RefusedCharactersAreOneMessageAKind) {
  const std::string works = "; the greeting can show " + std::string(kScriptsShown);
  const std::string emoji = "not in the font; it has " + std::string(kDrawnSymbols);
  const struct {
    const char* text;
    std::string messages;
  } cases[] = {
      {"q שלום\nם",
       "t.txt:1:3: '\xD7\xA9' (U+05E9) and 3 more Hebrew letters are Hebrew, written right to "
       "left: the greeting runs left to right only" +
           works + " (also at 1:4, 1:5, 1:6 and 2:1)\n"},
      {"م",
       "t.txt:1:1: '\xD9\x85' (U+0645) is Arabic, written right to left: the greeting runs "
       "left to right only" +
           works + "\n"},
      {"क ท",
       "t.txt:1:1: '\xE0\xA4\x95' (U+0915) is Devanagari, whose letters join and change shape: "
       "the greeting draws each character on its own" +
           works +
           "\n"
           "t.txt:1:3: '\xE0\xB8\x97' (U+0E17) is Thai, whose letters join and change shape: the "
           "greeting draws each character on its own" +
           works + "\n"},
      {"\xCC\x81",
       "t.txt:1:1: '\xCC\x81' (U+0301) is a combining accent: type the accented "
       "letter itself\n"},
      {"🥰 ok 🌻🎉🎁🥰", "t.txt:1:1: '🥰' (U+1F970) and 3 more emoji are " + emoji +
                                       " (also at 1:6, 1:7, 1:8 and 1:9)\n"},
      {"🎉", "t.txt:1:1: '🎉' (U+1F389) is an emoji " + emoji + "\n"},
      {"\xF0\x9D\x84\x9E", "t.txt:1:1: '\xF0\x9D\x84\x9E' (U+1D11E) is not in the intro's font\n"},
      // Invisible characters are named, never shown as empty quotes.
      {"❤️\xE2\x80\x8D🔥 a\xE2\x80\xAE"
       "b\xEF\xBB\xBF",
       "t.txt:1:2: ZERO WIDTH JOINER (U+200D), RIGHT-TO-LEFT OVERRIDE (U+202E) and ZERO WIDTH "
       "NO-BREAK SPACE (U+FEFF) are invisible characters, which the greeting cannot show: delete "
       "them (also at 1:6 and 1:8)\n"
       "t.txt:1:3: '🔥' (U+1F525) is an emoji " +
           emoji + "\n"},
      {"a\x07\x01"
       "b\x07",
       "t.txt:1:2: U+0007 and U+0001 are control characters (also at 1:3 and 1:5)\n"},
      {"𠀀",
       "t.txt:1:1: '\xF0\xA0\x80\x80' (U+20000) is Chinese, Japanese or Korean (CJK), two cells "
       "wide, which the intro's font does not have: it has the Chinese, Japanese and Korean "
       "characters in common use\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Messages(ConvertText(Bytes(c.text))), c.messages);
  }
  // A single-byte problem is one problem whatever its number, and each of its places is kept
  // or counted.
  const TextResult tabs = ConvertText(Bytes(Lines(30, "\t")));
  ASSERT_EQ(tabs.problems.size(), 1u);
  EXPECT_EQ(tabs.problems[0].more.size(), kMaxPlaces);
  EXPECT_EQ(tabs.problems[0].unlisted, 30 - 1 - kMaxPlaces);
}

// Files that are no UTF-8 text get one line saying what they look like.
TEST(TextTest, AFileOfAnotherKindIsNamedInOneLine) {
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE0\xEC\xE0!\n",
       "looks like Windows-1251 text: save it as UTF-8"},
      {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC1\xCD\xC1!\n",
       "looks like KOI8-R text: save it as UTF-8"},
      {"DOS code page 866", "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA0\xAC\xA0!\n",
       "looks like DOS code page 866 text: save it as UTF-8"},
      {"French in Latin-1",
       "Bonne f\xEAte des m\xE8"
       "res, ch\xE8"
       "re maman!\n",
       "looks like Latin-1 or Windows-1252 text: save it as UTF-8"},
      {"German in Windows-1252",
       "Sch\xF6nen Frauentag, liebe Mutti! \x84"
       "Danke\x93\n",
       "looks like Latin-1 or Windows-1252 text: save it as UTF-8"},
      {"UTF-16 without a mark", std::string("\x1F\x04\x40\x04 \0a\0\n\0", 10),
       "looks like UTF-16 text without a byte-order mark: save it as UTF-8"},
      {"UTF-16 big-endian without a mark", std::string("\0H\0i\0\n", 6),
       "looks like UTF-16 text without a byte-order mark: save it as UTF-8"},
      {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       "this is a PNG picture, not a text: did you mean --picture?"},
      {"Word (.docx)", std::string("PK\x03\x04\x14\0\0\0word/document.xml", 25),
       "this is a Word document (.docx), not a plain text: save it as plain text (UTF-8)"},
      {"Word (.doc)", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",
       "this is a Word document (.doc) or another Office file, not a plain text: save it as "
       "plain text (UTF-8)"},
      {"a module", std::string("RAD by REALiTY!!\x10\x02", 18),
       "this is a music module, not a text: did you mean --tune?"},
      {"zero bytes", std::string("ab\0\x01\x02\x03\xF7\xF8", 8),
       "this is not a text: it holds zero bytes, as programs and pictures do"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextResult r = ConvertText(Bytes(c.bytes));
    EXPECT_EQ(Messages(r), std::string("t.txt: ") + c.message + "\n");
    EXPECT_TRUE(r.greeting.empty());
  }
  // A text that merely starts with the letters of a signature is a text.
  EXPECT_TRUE(ConvertText(Bytes("BMW\nRAD \nPK\n")).ok());
}

// Twenty scripts the scroller cannot draw, then a tab and a control character.
TEST(TextTest, ProblemsBeyondTwentyAreCountedInOneLine) {
  std::string lines;
  for (const char32_t c : {0x5D0, 0x627, 0x710, 0x780, 0x7CA, 0x915, 0x995, 0xA15, 0xA95,  0xB15,
                           0xB95, 0xC15, 0xC95, 0xD15, 0xD9A, 0xE01, 0xE81, 0xF40, 0x1000, 0x1780})
    lines += Utf8(c) + "\n";
  lines += "\t\x07";
  const TextResult r = ConvertText(Bytes(lines));
  ASSERT_EQ(r.problems.size(), kMaxProblems + 1);
  EXPECT_EQ(r.problems[kMaxProblems - 1].name, "Khmer");
  EXPECT_EQ(Describe("t.txt", r.problems.back()), "t.txt: and 2 more problems");
}

TEST(TextTest, FortyCyrillicLettersFitAndFortyOneDoNot) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "ж";
  EXPECT_TRUE(ConvertText(Bytes(forty)).ok());
  EXPECT_EQ(Messages(ConvertText(Bytes(forty + "ж"), {.wrap = false})),
            "t.txt:1:41: the line is 41 characters long; at most 40 fit across the screen (without "
            "--no-wrap long lines wrap at a space)\n");
}

// The built-in greeting's source, converted as a person's text, draws exactly what the built-in
// text draws: the same layout and, byte for byte, the same glyph rows.
TEST(TextTest, TheBuiltInSourceDrawsAsTheBuiltInText) {
  const std::vector<std::uint8_t> source =
      test_support::ReadBytes(VESNA_SOURCE_DIR "/data/greeting.txt");
  const TextResult r = ConvertText(source);
  ASSERT_TRUE(r.ok()) << Messages(r);
  const auto builtin = data::Greeting();
  ASSERT_EQ(r.greeting.size(), builtin.size());
  const auto font = data::Font();
  for (std::size_t i = 0; i < builtin.size(); ++i) {
    ASSERT_EQ(r.greeting[i] < kFirstCode, builtin[i] < kFirstCode) << i;
    if (builtin[i] < kFirstCode) continue;
    EXPECT_TRUE(std::equal(&font[builtin[i] * kGlyphRows], &font[(builtin[i] + 1) * kGlyphRows],
                           &r.font[r.greeting[i] * kGlyphRows]))
        << i;
  }
  EXPECT_EQ(GreetingLines(builtin), 41u);
}

TEST(TextTest, CheckGreetingRefusesBrokenLayouts) {
  const struct {
    std::string bytes;
    const char* problem;
  } cases[] = {
      {std::string("a\n\0", 3), ""},
      {std::string("a\0", 2), "the text does not end with a line feed and a 0"},
      {"a\n", "the text does not end with a line feed and a 0"},
      {std::string("a\x07\n\0", 4), "line 1: a byte the scroller cannot show"},
      {std::string("\n\xDB\n\0", 4),
       "line 2: the glyph of code 219 reaches the bottom of its cell and would smear up the "
       "screen"},
      {k40 + "x" + std::string("\n\0", 2), "line 1 is longer than 40 characters"},
      {Lines(2001, "") + std::string(1, '\0'), "the text has more than 2,000 lines"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckGreeting(Bytes(c.bytes)), c.problem) << c.bytes;

  // With a text's own font, any code from 32 is a character unless its glyph's bottom row is lit.
  std::vector<std::uint8_t> font(kFontBytes, 0);
  font[0xDB * kGlyphRows + kGlyphRows - 1] = 0x18;
  EXPECT_EQ(CheckGreeting(Bytes(std::string("\x7F\xDA\n\0", 4)), font), "");
  EXPECT_EQ(CheckGreeting(Bytes(std::string("\x7F\xDB\n\0", 4)), font),
            "line 1: the glyph of code 219 reaches the bottom of its cell and would smear up the "
            "screen");
  EXPECT_EQ(CheckGreeting(Bytes(std::string("\x7F\n\0", 3))),
            "line 1: a byte the scroller cannot show");
}

}  // namespace
}  // namespace greeting
