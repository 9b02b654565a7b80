// The glyph set a greeting's own font is built from: what it covers, and that every glyph in it
// can be drawn by the scroller without smearing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "data/builtin.h"
#include "data/glyphs.h"
#include "greeting/glyph_set.h"

namespace greeting {
namespace {

std::u32string Decoded(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead & (0x7F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<std::uint8_t> Glyph(char32_t c) {
  const auto glyph = GlyphOf(c);
  return {glyph.begin(), glyph.end()};
}

TEST(GlyphSetTest, EveryGlyphKeepsTheBottomRowClear) {
  const auto table = data::Glyphs();
  ASSERT_EQ(table.size() % data::kGlyphRecordBytes, 0u);
  ASSERT_GT(table.size() / data::kGlyphRecordBytes, 1000u);
  std::uint32_t previous = 0;
  for (std::size_t at = 0; at < table.size(); at += data::kGlyphRecordBytes) {
    const std::uint32_t code = table[at] | table[at + 1] << 8 | table[at + 2] << 16;
    EXPECT_TRUE(at == 0 || code > previous) << code;
    EXPECT_EQ(table[at + data::kGlyphRecordBytes - 1], 0) << code;
    previous = code;
  }
}

// A character of code page 866 looks in a text of one's own as in the built-in text; the
// page's box drawing and blocks reach the cell's bottom and have no glyph.
TEST(GlyphSetTest, CodePage866CharactersKeepTheBuiltInGlyphs) {
  const auto font = data::Font();
  for (int byte = 32; byte < 256; ++byte) {
    const char32_t c = base::Cp866ToUnicode(static_cast<std::uint8_t>(byte));
    const std::vector<std::uint8_t> builtin(&font[byte * kGlyphRows],
                                            &font[(byte + 1) * kGlyphRows]);
    if (font[byte * kGlyphRows + kGlyphRows - 1] != 0) {
      EXPECT_TRUE(GlyphOf(c).empty()) << byte;
      EXPECT_EQ(WhyNoGlyph(c).lack, Lack::kSmears) << byte;
    } else if (byte != 0x7F) {
      EXPECT_EQ(Glyph(c), builtin) << byte;
    }
  }
}

TEST(GlyphSetTest, ScriptsCovered) {
  const struct {
    const char* script;
    const char* letters;
  } cases[] = {
      {"Polish", "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"},
      {"Czech and Slovak", "ÁáČčĎďÉéĚěÍíĹĺĽľŇňÓóÔôŔŕŘřŠšŤťÚúŮůÝýŽž"},
      {"German, French, Italian, Spanish, Portuguese",
       "ÄäÖöÜüßÀàÂâÆæÇçÈèÉéÊêËëÎîÏïÔôŒœÙùÛûŸÿÌìÒòÑñ¡¿ÃãÕõ"},
      {"Romanian, Turkish, Hungarian", "ĂăÂâÎîȘșȚțĞğİıŞşŐőŰű"},
      {"Baltic", "ĀāČčĒēĢģĪīĶķĻļŅņŠšŪūŽžĄąĖėĮįŲų"},
      {"Nordic and Icelandic", "ÅåÆæØøÐðÞþ"},
      {"Vietnamese",
       "ĂăÂâĐđÊêÔôƠơƯưÀàẢảÃãÁáẠạẰằẲẳẴẵẮắẶặẦầẨẩẪẫẤấẬậÈèẺẻẼẽÉéẸẹỀềỂểỄễẾếỆệ"
       "ÌìỈỉĨĩÍíỊịÒòỎỏÕõÓóỌọỒồỔổỖỗỐốỘộỜờỞởỠỡỚớỢợÙùỦủŨũÚúỤụỪừỬửỮữỨứỰựỲỳỶỷỸỹÝýỴỵ"},
      {"Greek", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώΆΈΉΊΌΎΏϊϋΐΰ"},
      {"Russian", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
      {"Ukrainian and Belarusian", "ҐґЄєІіЇїЎў"},
      {"Serbian and Macedonian", "ЂђЈјЉљЊњЋћЏџЃѓЌќЅѕ"},
      {"Kazakh", "ӘәҒғҚқҢңӨөҰұҮүҺһІі"},
      {"punctuation", "–—‘’‚“”„«»…•·′″‹›№€£¥©®™°±×÷"},
  };
  for (const auto& c : cases)
    for (const char32_t letter : Decoded(c.letters))
      EXPECT_FALSE(GlyphOf(letter).empty()) << c.script << " U+" << std::hex << int(letter);
}

// Each Vietnamese letter, its stacked marks included, has a glyph of its own: none reads as
// another.
TEST(GlyphSetTest, VietnameseLettersAreAllTold) {
  std::u32string letters = U"aăâeêioôơuưyAĂÂEÊIOÔƠUƯYàáãèéìíòóõùúýÀÁÃÈÉÌÍÒÓÕÙÚÝĩũĨŨ";
  for (char32_t c = 0x1EA0; c <= 0x1EF9; ++c) letters += c;
  std::set<std::vector<std::uint8_t>> seen;
  for (const char32_t c : letters) {
    ASSERT_FALSE(GlyphOf(c).empty()) << std::hex << int(c);
    EXPECT_TRUE(seen.insert(Glyph(c)).second) << "U+" << std::hex << int(c);
  }
}

TEST(GlyphSetTest, OurSymbolsAreDrawnEachItsOwn) {
  std::set<std::vector<std::uint8_t>> seen;
  for (const char32_t c : Decoded(kDrawnSymbols)) {
    if (c == U' ') continue;
    ASSERT_FALSE(GlyphOf(c).empty()) << std::hex << int(c);
    EXPECT_TRUE(seen.insert(Glyph(c)).second) << "U+" << std::hex << int(c);
  }
  EXPECT_EQ(seen.size(), 21u);
}

}  // namespace
}  // namespace greeting
