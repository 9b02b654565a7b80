#include "greeting/text_encoding.h"

#include <algorithm>

#include "greeting/file_kind.h"

namespace greeting {
namespace {

// Enough of a file to tell its encoding.
constexpr std::size_t kSample = 4096;
// A guess at an encoding is made only when it explains this share of the telling bytes.
constexpr int kSurePercent = 80;

// The next code point at `at` (advanced past it), or kNotACharacter for a byte that starts no
// well-formed UTF-8 sequence (then only that byte is consumed).
char32_t NextUtf8(std::span<const std::uint8_t> s, std::size_t& at) {
  const std::uint8_t lead = s[at++];
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
  if (extra == 0 || lead > 0xF4 || at + extra > s.size()) return kNotACharacter;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if ((s[at + k] & 0xC0) != 0x80) return kNotACharacter;
    c = (c << 6) | (s[at + k] & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kNotACharacter;
  at += extra;
  return c;
}

std::uint16_t Unit(std::span<const std::uint8_t> s, std::size_t at, bool big_endian) {
  return static_cast<std::uint16_t>(big_endian ? s[at] << 8 | s[at + 1] : s[at] | s[at + 1] << 8);
}

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// The next code point of UTF-16 at `at`; an unpaired surrogate, or an odd byte at the end, is
// kNotACharacter.
char32_t NextUtf16(std::span<const std::uint8_t> s, std::size_t& at, bool big_endian) {
  if (at + 2 > s.size()) {
    at = s.size();
    return kNotACharacter;
  }
  const char32_t first = Unit(s, at, big_endian);
  at += 2;
  if (IsLowSurrogate(first)) return kNotACharacter;
  if (!IsHighSurrogate(first)) return first;
  if (at + 2 > s.size() || !IsLowSurrogate(Unit(s, at, big_endian))) return kNotACharacter;
  const char32_t second = Unit(s, at, big_endian);
  at += 2;
  return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
}

bool StartsWith(std::span<const std::uint8_t> s, std::uint8_t a, std::uint8_t b) {
  return s.size() >= 2 && s[0] == a && s[1] == b;
}

bool IsUtf16Mark(std::span<const std::uint8_t> s, bool& big_endian) {
  big_endian = StartsWith(s, 0xFE, 0xFF);
  return big_endian || StartsWith(s, 0xFF, 0xFE);
}

// Bytes a plain UTF-8 text never holds: zeros and controls other than tab and line endings, or
// ill-formed sequences. Counts the well-formed multi-byte characters too.
struct Utf8Census {
  std::size_t controls = 0, ill_formed = 0, multibyte = 0;
};

Utf8Census CountUtf8(std::span<const std::uint8_t> s) {
  Utf8Census census;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t from = at;
    const char32_t c = NextUtf8(s, at);
    if (c == kNotACharacter)
      ++census.ill_formed;
    else if (at - from > 1)
      ++census.multibyte;
    else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      ++census.controls;
  }
  return census;
}

// Units a text in the languages the font covers is made of.
bool IsLikelyUnit(std::uint16_t u) {
  return u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && u < 0x7F) ||
         (u >= 0xA0 && u < 0x250) || (u >= 0x400 && u < 0x500) || (u >= 0x2000 && u < 0x2070) ||
         (u >= 0x2100 && u < 0x2160);
}

bool LooksLikeUtf16(std::span<const std::uint8_t> s, bool big_endian) {
  const std::size_t units = s.size() / 2;
  if (units == 0) return false;
  std::size_t likely = 0;
  for (std::size_t i = 0; i < units; ++i) likely += IsLikelyUnit(Unit(s, 2 * i, big_endian));
  return likely * 100 >= units * kSurePercent;
}

bool Share(std::size_t part, std::size_t whole) {
  return part * 100 >= whole * kSurePercent;
}

// Russian in one of the 8-bit code pages, told by where its letters fall: Windows-1251 keeps
// the small letters in E0-FF and the capitals in C0-DF, KOI8-R the other way round, and DOS's
// page 866 puts them in 80-AF and E0-F1. Its words are runs of such bytes, where a text in
// Latin letters has one now and then, and a broken UTF-8 character one short run.
const char* CyrillicCodePage(std::span<const std::uint8_t> s) {
  std::size_t high = 0, runs = 0, latin = 0, windows = 0, small_high = 0, dos = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::uint8_t b = s[i];
    latin += (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
    if (b < 0x80) continue;
    ++high;
    runs += i == 0 || s[i - 1] < 0x80;
    windows += b >= 0xC0 || b == 0xA8 || b == 0xB8;
    small_high += b >= 0xE0;
    dos += b <= 0xAF || (b >= 0xE0 && b <= 0xF1);
  }
  if (high < latin || runs < 2) return nullptr;
  if (windows >= dos && Share(windows, high))
    return 2 * small_high >= windows ? "Windows-1251" : "KOI8-R";
  if (Share(dos, high)) return "DOS code page 866";
  return nullptr;
}

// French, German or another language in Latin letters in Latin-1 or Windows-1252: its accented
// letters (C0-FF) and the page's quotes and dashes (80-9F) stand one at a time between plain
// letters, where the bytes of a broken UTF-8 character come in a run.
bool IsWesternCodePage(std::span<const std::uint8_t> s) {
  std::size_t high = 0, alone = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] < 0x80) continue;
    ++high;
    const bool before = i > 0 && s[i - 1] >= 0x80;
    const bool after = i + 1 < s.size() && s[i + 1] >= 0x80;
    alone += !before && !after && (s[i] >= 0xC0 || s[i] < 0xA0) && s[i] != 0xD7 && s[i] != 0xF7;
  }
  return high > 0 && Share(alone, high);
}

std::optional<Problem> WrongKind(const FileKind& kind) {
  switch (kind.family) {
    case Family::kPicture:
    case Family::kOtherPicture:
      return Problem{.kind = ProblemKind::kWrongFile, .name = kind.what, .option = "--picture"};
    case Family::kModule:
      return Problem{.kind = ProblemKind::kWrongFile, .name = kind.what, .option = "--tune"};
    case Family::kCard:
      return Problem{.kind = ProblemKind::kWrongFile, .name = kind.what, .option = "--card"};
    case Family::kDocument:
      return Problem{.kind = ProblemKind::kDocument, .name = kind.what};
    case Family::kOther:
      return Problem{.kind = ProblemKind::kOtherFile, .name = kind.what};
    case Family::kUnknown:
      break;
  }
  return std::nullopt;
}

}  // namespace

DecodedText DecodeText(std::span<const std::uint8_t> file) {
  DecodedText text;
  std::size_t at = 0;
  if (bool big_endian = false; IsUtf16Mark(file, big_endian)) {
    text.encoding = "UTF-16";
    for (at = 2; at < file.size();) text.characters.push_back(NextUtf16(file, at, big_endian));
    return text;
  }
  if (file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF) at = 3;
  while (at < file.size()) text.characters.push_back(NextUtf8(file, at));
  return text;
}

std::optional<Problem> NotATextProblem(std::span<const std::uint8_t> file) {
  if (auto wrong = WrongKind(KindOfFile(file))) return wrong;
  if (bool big_endian = false; IsUtf16Mark(file, big_endian)) return std::nullopt;
  const auto sample = file.first(std::min(file.size(), kSample));
  const Utf8Census census = CountUtf8(sample);
  if (census.controls == 0 && census.ill_formed == 0) return std::nullopt;
  for (const bool big_endian : {false, true}) {
    if (LooksLikeUtf16(sample, big_endian)) return Problem{.kind = ProblemKind::kUtf16WithoutMark};
  }
  if (std::find(sample.begin(), sample.end(), 0) != sample.end())
    return Problem{.kind = ProblemKind::kZeroBytes};
  if (census.ill_formed <= census.multibyte) return std::nullopt;
  if (const char* page = CyrillicCodePage(sample))
    return Problem{.kind = ProblemKind::kCodePage, .name = page};
  if (IsWesternCodePage(sample))
    return Problem{.kind = ProblemKind::kCodePage, .name = "Latin-1 or Windows-1252"};
  return std::nullopt;
}

bool LooksLikeText(std::span<const std::uint8_t> file) {
  if (file.empty() || KindOfFile(file).family != Family::kUnknown) return false;
  if (bool big_endian = false; IsUtf16Mark(file, big_endian)) return true;
  const auto sample = file.first(std::min(file.size(), kSample));
  const Utf8Census census = CountUtf8(sample);
  if (census.controls == 0 && census.ill_formed == 0) return true;
  return LooksLikeUtf16(sample, false) || LooksLikeUtf16(sample, true) ||
         (census.controls == 0 &&
          (CyrillicCodePage(sample) != nullptr || IsWesternCodePage(sample)));
}

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace greeting
