#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/builtin.h"
#include "greeting/text.h"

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

struct Case {
  const char* name;
  std::string input;
  std::string greeting;  // expected bytes but the final 0; empty when refused
  std::string messages;  // expected problems, one line each
};

std::string Lines(int count, const std::string& line) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line + "\n";
  return s;
}

const std::string k40 = std::string(40, 'x');

const Case kCases[] = {
    {"latin", "Hello, dear\n  girls!", "Hello, dear\n  girls!\n", ""},
    {"cyrillic", "Привет, мама", "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA0\xAC\xA0\n", ""},
    {"yo and the code page's symbols", "ЁёЄєЇїЎў°∙·√№¤■\u00A0",
     "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF\n", ""},
    {"40 characters", k40, k40 + "\n", ""},
    {"41 characters", k40 + "y\n", "",
     "t.txt:1:41: the line is 41 characters long; at most 40 fit across the screen\n"},
    {"outside the code page", "caf\xC3\xA9 \xE2\x82\xAC", "",
     "t.txt:1:4: '\xC3\xA9' (U+00E9) is not in code page 866\n"
     "t.txt:1:6: '\xE2\x82\xAC' (U+20AC) is not in code page 866\n"},
    {"a glyph that reaches the cell's bottom", "\xE2\x96\x88", "",
     "t.txt:1:1: '\xE2\x96\x88' (U+2588) cannot be used: its glyph reaches the bottom of the "
     "character cell and would smear up the screen\n"},
    {"CRLF", "one\r\ntwo\r\n", "one\ntwo\n", ""},
    {"byte-order mark", "\xEF\xBB\xBFhi\n", "hi\n", ""},
    {"empty file", "", "", "t.txt:1:1: the text is empty\n"},
    {"only a byte-order mark", "\xEF\xBB\xBF", "", "t.txt:1:1: the text is empty\n"},
    {"only empty lines", "\n\n\n", "\n\n\n", ""},
    {"2,000 lines", Lines(2000, "a"), Lines(2000, "a"), ""},
    {"2,001 lines", Lines(2001, "a"), "",
     "t.txt:2001:1: more than 2,000 lines (the text has 2,001)\n"},
    {"tab", "a\tb", "", "t.txt:1:2: a tab; use spaces (the scroller has no tab stops)\n"},
    {"control character and lone CR", "a\x07\nb\rc", "",
     "t.txt:1:2: U+0007 is a control character\nt.txt:2:2: U+000D is a control character\n"},
    {"not UTF-8", "ok\n\xFF\xC0\x80x\xED\xA0\x80", "",
     "t.txt:2:1: not UTF-8\nt.txt:2:2: not UTF-8\nt.txt:2:3: not UTF-8\n"
     "t.txt:2:5: not UTF-8\nt.txt:2:6: not UTF-8\nt.txt:2:7: not UTF-8\n"},
    {"UTF-16 little-endian after its mark", std::string("\xFF\xFEH\0i\0\n\0\x1F\x04\r\0\n\0", 14),
     "Hi\n\x8F\n", ""},
    {"UTF-16 big-endian after its mark, a pair outside the code page",
     std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), "",
     "t.txt:1:2: '\xF0\x9F\x98\x80' (U+1F600) is not in code page 866\n"},
    {"UTF-16 with an unpaired surrogate and an odd byte",
     std::string("\xFF\xFE"
                 "a\0\x00\xDC"
                 "b",
                 7),
     "", "t.txt:1:2: not UTF-16\nt.txt:1:3: not UTF-16\n"},
    {"every problem, in order", "\tok\n" + k40 + "\xC3\xA9", "",
     "t.txt:1:1: a tab; use spaces (the scroller has no tab stops)\n"
     "t.txt:2:41: '\xC3\xA9' (U+00E9) is not in code page 866\n"
     "t.txt:2:41: the line is 41 characters long; at most 40 fit across the screen\n"},
};

TEST(TextTest, TableOfInputs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TextResult r = ConvertText(Bytes(c.input));
    EXPECT_EQ(Messages(r), c.messages);
    EXPECT_EQ(std::string(r.greeting.begin(), r.greeting.end()),
              c.greeting.empty() ? "" : c.greeting + '\0');
    if (r.ok()) {
      EXPECT_EQ(CheckGreeting(r.greeting), "");
    }
  }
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
      {"UTF-16 without a mark", std::string("\x1F\x04\x40\x04 \0a\0\n\0", 10),
       "looks like UTF-16 text without a byte-order mark: save it as UTF-8"},
      {"UTF-16 big-endian without a mark", std::string("\0H\0i\0\n", 6),
       "looks like UTF-16 text without a byte-order mark: save it as UTF-8"},
      {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR",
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

TEST(TextTest, ProblemsBeyondTwentyAreCountedInOneLine) {
  std::string lines = Lines(25, "\t");
  lines += std::string(41, 'x');
  const TextResult r = ConvertText(Bytes(lines));
  ASSERT_EQ(r.problems.size(), kMaxProblems + 1);
  EXPECT_EQ(Describe("t.txt", r.problems[kMaxProblems - 1]),
            "t.txt:20:1: a tab; use spaces (the scroller has no tab stops)");
  EXPECT_EQ(Describe("t.txt", r.problems.back()), "t.txt: and 6 more problems");
}

TEST(TextTest, FortyCyrillicLettersFitAndFortyOneDoNot) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "ж";
  EXPECT_TRUE(ConvertText(Bytes(forty)).ok());
  EXPECT_EQ(Messages(ConvertText(Bytes(forty + "ж"))),
            "t.txt:1:41: the line is 41 characters long; at most 40 fit across the screen\n");
}

// The built-in greeting's source converts to exactly the built-in bytes: the layout a
// person's text gets is the built-in text's.
TEST(TextTest, TheBuiltInSourceGivesTheBuiltInBytes) {
  std::ifstream in(VESNA_SOURCE_DIR "/data/greeting.txt", std::ios::binary);
  const std::vector<std::uint8_t> source{std::istreambuf_iterator<char>(in), {}};
  const TextResult r = ConvertText(source);
  ASSERT_TRUE(r.ok()) << Messages(r);
  const auto builtin = data::Greeting();
  EXPECT_EQ(r.greeting, std::vector<std::uint8_t>(builtin.begin(), builtin.end()));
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
      {std::string("a\x07\n\0", 4), "line 1 holds a byte the scroller cannot show"},
      {std::string("\n\xDB\n\0", 4), "line 2 holds a byte the scroller cannot show"},
      {k40 + "x" + std::string("\n\0", 2), "line 1 is longer than 40 characters"},
      {Lines(2001, "") + std::string(1, '\0'), "the text has more than 2,000 lines"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckGreeting(Bytes(c.bytes)), c.problem) << c.bytes;
}

}  // namespace
}  // namespace greeting
