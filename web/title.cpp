// What the maker page calls for a title of her own: the fonts and the uncaptioned lilies, which
// the page fetches only once a title is typed, and then the words drawn into the burning logo
// and the lilies' caption as vesna --title draws them. Each answer stays valid until the next
// call of the same function.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/title.h"
#include "greeting/picture.h"
#include "greeting/title.h"

namespace {

// The files the page handed over, kept for the run: the fonts, then the lilies.
std::array<std::vector<std::uint8_t>, data::kTitleFonts + 1> files;

std::string_view Words(const std::uint8_t* utf8, int size) {
  return {reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(size)};
}

}  // namespace

extern "C" {

// Room for file `index` (a font, or at data::kTitleFonts the lilies without their caption) of
// `size` bytes, which the page fills; null for an index there is no file for.
EMSCRIPTEN_KEEPALIVE std::uint8_t* vesna_title_file(int index, int size) {
  if (index < 0 || static_cast<std::size_t>(index) >= files.size() || size <= 0) return nullptr;
  auto& file = files[static_cast<std::size_t>(index)];
  file.assign(static_cast<std::size_t>(size), 0);
  data::UseTitleFile(static_cast<std::size_t>(index), file);
  return file.data();
}

// Why the words cannot be a title; "" when they can.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_title(const std::uint8_t* utf8, int size) {
  static std::string answer;
  answer = greeting::CheckTitle(Words(utf8, size));
  return answer.c_str();
}

// The burning logo's 64,000 bytes drawn from the words; null when they cannot be a title.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_title_logo(const std::uint8_t* utf8, int size) {
  static std::vector<std::uint8_t> logo;
  std::string problem;
  return greeting::TitleLogo(Words(utf8, size), logo, problem) ? logo.data() : nullptr;
}

// `picture` (a BMP of the intro's, or with size 0 the lilies) with the words in the caption's
// place; null when they cannot be a title.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_title_picture(const std::uint8_t* utf8, int size,
                                                             const std::uint8_t* picture,
                                                             int picture_size) {
  static std::vector<std::uint8_t> captioned;
  const std::span<const std::uint8_t> under =
      picture_size > 0
          ? std::span<const std::uint8_t>(picture, static_cast<std::size_t>(picture_size))
          : data::UncaptionedPicture();
  std::string problem;
  return greeting::CaptionPicture(Words(utf8, size), under, captioned, problem) ? captioned.data()
                                                                                : nullptr;
}

}  // extern "C"
