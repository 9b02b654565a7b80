#include "greeting/card.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/crc32.h"
#include "greeting/picture.h"
#include "greeting/text.h"
#include "greeting/title.h"
#include "greeting/title_check.h"
#include "greeting/tune.h"

namespace greeting {
namespace {

constexpr std::string_view kSignature = "VESNACD1";
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kChunkTrailer = 4;

using base::Crc32;
using Type = std::array<std::uint8_t, 4>;
constexpr Type kText = {'T', 'E', 'X', 'T'};
constexpr Type kFont = {'F', 'O', 'N', 'T'};
constexpr std::size_t kFontChunkBytes = kFontBytes + 256 * 4;
constexpr Type kPicture = {'P', 'I', 'C', 'T'};
constexpr Type kTune = {'T', 'U', 'N', 'E'};
constexpr Type kLogo = {'L', 'O', 'G', 'O'};
constexpr Type kTitle = {'T', 'I', 'T', 'L'};
constexpr Type kWords = {'W', 'R', 'D', 'S'};
constexpr std::uint8_t kWrapped = 1, kCentred = 2;
constexpr Type kEnd = {'E', 'N', 'D', ' '};

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

std::uint32_t Get32(std::span<const std::uint8_t> in, std::size_t at) {
  return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

void PutChunk(std::vector<std::uint8_t>& out, const Type& type,
              std::span<const std::uint8_t> body) {
  out.insert(out.end(), type.begin(), type.end());
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc32(body, Crc32(type)));
}

std::string Name(const Type& type) {
  std::string name;
  for (const std::uint8_t c : type) {
    if (c >= 32 && c < 127) {
      name += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      name += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return "'" + name + "'";
}

// The checks each item gets from its own option; the text is checked once its font is known.
std::string CheckItem(const Type& type, std::span<const std::uint8_t> body) {
  std::string problem;
  if (type == kText && body.empty()) problem = CheckGreeting(body);
  if (type == kFont && body.size() != kFontChunkBytes)
    problem = "a font is " + std::to_string(kFontChunkBytes) + " bytes, not " +
              std::to_string(body.size());
  if (type == kPicture) problem = CheckPicture(body);
  if (type == kTune) problem = CheckTune(body);
  if (type == kLogo) problem = CheckLogo(body);
  if (type == kTitle)
    problem =
        CheckTitleWords(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  if (type == kWords && (body.empty() || (body[0] & ~(kWrapped | kCentred)) != 0))
    problem = "the words' layout flags are not 0-3";
  return problem.empty() ? problem : "chunk " + Name(type) + ": " + problem;
}

std::vector<std::uint8_t>* Slot(Card& card, const Type& type) {
  if (type == kText) return &card.text;
  if (type == kFont) return &card.font;
  if (type == kPicture) return &card.picture;
  if (type == kTune) return &card.tune;
  if (type == kLogo) return &card.logo;
  if (type == kTitle) return &card.title;
  if (type == kWords) return &card.words;
  return nullptr;
}

// The FONT chunk: the glyphs, then the character of each code.
std::vector<std::uint8_t> FontChunk(const Card& card) {
  std::vector<std::uint8_t> body(card.font.begin(), card.font.end());
  for (std::size_t code = 0; code < 256; ++code)
    Put32(body,
          code < card.characters.size() ? static_cast<std::uint32_t>(card.characters[code]) : 0);
  return body;
}

// A FONT chunk read into the card's glyphs and characters; false when a character is none.
bool SplitFont(Card& card, std::string& problem) {
  card.characters.clear();
  for (std::size_t at = kFontBytes; at < card.font.size(); at += 4) {
    const std::uint32_t c = Get32(card.font, at);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      problem = "chunk " + Name(kFont) + ": code " + std::to_string(card.characters.size()) +
                " stands for no character";
      return false;
    }
    card.characters.push_back(c);
  }
  card.font.resize(kFontBytes);
  return true;
}

// The WRDS chunk: the layout flags, then the words.
std::vector<std::uint8_t> WordsChunk(const Card& card) {
  std::vector<std::uint8_t> body{static_cast<std::uint8_t>((card.layout.wrap ? kWrapped : 0) |
                                                           (card.layout.center ? kCentred : 0))};
  body.insert(body.end(), card.words.begin(), card.words.end());
  return body;
}

// A WRDS chunk read into the card's words and layout: the words must give its text and font.
bool CheckWords(Card& card, std::string& problem) {
  if (card.words.empty()) return true;
  card.layout = {.wrap = (card.words[0] & kWrapped) != 0,
                 .center = (card.words[0] & kCentred) != 0};
  card.words.erase(card.words.begin());
  const TextResult words = ConvertText(card.words, card.layout);
  if (!words.ok())
    problem = "chunk " + Name(kWords) + ": " + Describe("the words", words.problems.front());
  else if (words.greeting != card.text || words.font != card.font ||
           words.characters != card.characters)
    problem = "chunk " + Name(kWords) + ": the words do not give the card's text";
  return problem.empty();
}

bool CheckText(Card& card, std::string& problem) {
  if (!card.font.empty() && !SplitFont(card, problem)) return false;
  if (!card.font.empty() && card.text.empty()) {
    problem = "chunk " + Name(kFont) + " without the " + Name(kText) + " chunk it belongs to";
    return false;
  }
  if (card.text.empty()) return true;
  problem = CheckGreeting(card.text, card.font, card.characters);
  if (!problem.empty()) problem = "chunk " + Name(kText) + ": " + problem;
  return problem.empty();
}

bool Read(std::span<const std::uint8_t> bytes, Card& card, std::string& problem) {
  if (bytes.size() > kMaxCardBytes) {
    problem = "too large for a card (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  if (bytes.size() < kSignature.size() ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), kSignature.size()) !=
          kSignature) {
    problem = "not a greeting card (it does not start with \"VESNACD1\")";
    return false;
  }
  std::size_t at = kSignature.size();
  for (;;) {
    if (bytes.size() - at < kChunkHeader) {
      problem = "cut short at byte " + std::to_string(bytes.size()) +
                (at == bytes.size() ? ": the END chunk is missing" : ", inside a chunk's header");
      return false;
    }
    Type type;
    std::copy_n(&bytes[at], 4, type.begin());
    const std::uint64_t length = Get32(bytes, at + 4);
    const std::uint64_t left = bytes.size() - at - kChunkHeader;
    if (left < kChunkTrailer || length > left - kChunkTrailer) {
      problem = "cut short at byte " + std::to_string(bytes.size()) + ": chunk " + Name(type) +
                " at byte " + std::to_string(at) + " needs " +
                std::to_string(kChunkHeader + length + kChunkTrailer) + " bytes";
      return false;
    }
    const auto body = bytes.subspan(at + kChunkHeader, static_cast<std::size_t>(length));
    if (Crc32(body, Crc32(type)) != Get32(bytes, at + kChunkHeader + body.size())) {
      problem = "chunk " + Name(type) + " at byte " + std::to_string(at) +
                " is damaged (its CRC-32 does not match)";
      return false;
    }
    at += kChunkHeader + body.size() + kChunkTrailer;
    if (type == kEnd) {
      if (length != 0 || at != bytes.size()) {
        problem = "bytes after the END chunk";
        return false;
      }
      return CheckText(card, problem) && CheckWords(card, problem);
    }
    std::vector<std::uint8_t>* slot = Slot(card, type);
    if (slot == nullptr) {
      problem = "unknown chunk " + Name(type);
      return false;
    }
    if (!slot->empty()) {
      problem = "chunk " + Name(type) + " appears twice";
      return false;
    }
    problem = CheckItem(type, body);
    if (!problem.empty()) return false;
    slot->assign(body.begin(), body.end());
  }
}

}  // namespace

std::vector<std::uint8_t> WriteCard(const Card& card) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  if (!card.text.empty()) PutChunk(out, kText, card.text);
  if (!card.font.empty()) PutChunk(out, kFont, FontChunk(card));
  if (!card.picture.empty()) PutChunk(out, kPicture, card.picture);
  if (!card.tune.empty()) PutChunk(out, kTune, card.tune);
  if (!card.logo.empty()) PutChunk(out, kLogo, card.logo);
  if (!card.title.empty()) PutChunk(out, kTitle, card.title);
  if (!card.words.empty()) PutChunk(out, kWords, WordsChunk(card));
  PutChunk(out, kEnd, {});
  return out;
}

bool ReadCard(std::span<const std::uint8_t> bytes, Card& card, std::string& problem) {
  Card read;
  problem.clear();
  if (!Read(bytes, read, problem)) return false;
  card = std::move(read);
  return true;
}

}  // namespace greeting
