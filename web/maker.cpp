// What the maker page (web/maker.html) calls: the same conversions as vesna's --text, --picture,
// --tune and --save-card, on bytes the page hands over. Each answer stays valid until the next
// call of the same function.
#include <emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "greeting/card.h"
#include "greeting/picture.h"
#include "greeting/text.h"
#include "greeting/tune.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::uint8_t* data, int size) {
  return {data, static_cast<std::size_t>(size)};
}

std::vector<std::uint8_t> Copy(const std::uint8_t* data, int size) {
  return {data, data + size};
}

}  // namespace

extern "C" {

// The problems of a text, one a line as LINE TAB COLUMN TAB what; "" when it is fine.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_text(const std::uint8_t* utf8, int size) {
  static std::string answer;
  answer.clear();
  for (const greeting::Problem& p : greeting::ConvertText(Bytes(utf8, size)).problems)
    answer += std::to_string(p.line) + "\t" + std::to_string(p.column) + "\t" + p.what + "\n";
  return answer.c_str();
}

// Why a source of this size cannot be a picture; "" when it can.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_picture_size(int width, int height) {
  static std::string answer;
  answer = greeting::CheckPictureSize(static_cast<std::uint64_t>(width),
                                      static_cast<std::uint64_t>(height));
  return answer.c_str();
}

// The intro's BMP (greeting::kPictureBytes) from `width` x `height` RGBA pixels that passed
// vesna_check_picture_size; `pad` letterboxes instead of cropping, `plain` does not dither.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_make_picture(int width, int height,
                                                            const std::uint8_t* rgba, int pad,
                                                            int plain) {
  static std::vector<std::uint8_t> bmp;
  greeting::PictureOptions options;
  options.fit = pad != 0 ? greeting::Fit::kPad : greeting::Fit::kCrop;
  options.dither = plain != 0 ? greeting::Dither::kNone : greeting::Dither::kDiffusion;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  bmp = greeting::MakePicture(width, height, {rgba, pixels}, 4, options);
  return bmp.data();
}

// Why the player would refuse this module; "" when it plays it.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_tune(const std::uint8_t* module, int size) {
  static std::string answer;
  answer = greeting::CheckTune(Bytes(module, size));
  return answer.c_str();
}

// A card of the items given (size 0: the built-in one); its length in *size.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_write_card(const std::uint8_t* text, int text_size,
                                                          const std::uint8_t* picture,
                                                          int picture_size,
                                                          const std::uint8_t* tune, int tune_size,
                                                          int* size) {
  static std::vector<std::uint8_t> card;
  greeting::Card items;
  if (text_size > 0) items.text = greeting::ConvertText(Bytes(text, text_size)).greeting;
  items.picture = Copy(picture, picture_size);
  items.tune = Copy(tune, tune_size);
  card = greeting::WriteCard(items);
  *size = static_cast<int>(card.size());
  return card.data();
}

}  // extern "C"
