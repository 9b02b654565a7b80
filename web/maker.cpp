// What the maker page (web/maker.html) calls: the same conversions as vesna's --text, --picture,
// --tune and --save-card, on bytes the page hands over. Each answer stays valid until the next
// call of the same function.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "greeting/card.h"
#include "greeting/orientation.h"
#include "greeting/picture.h"
#include "greeting/picture_contrast.h"
#include "greeting/picture_file.h"
#include "greeting/text.h"
#include "greeting/text_encoding.h"
#include "greeting/text_problem.h"
#include "greeting/tune.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::uint8_t* data, int size) {
  return {data, static_cast<std::size_t>(size)};
}

std::vector<std::uint8_t> Copy(const std::uint8_t* data, int size) {
  return {data, data + size};
}

// The page's layout flags: 1 wraps long lines at a space (without it, --no-wrap), 2 centres
// them (--center).
greeting::TextOptions Layout(int flags) {
  return {.wrap = (flags & 1) != 0, .center = (flags & 2) != 0};
}

std::string Utf8Of(const std::vector<char32_t>& characters) {
  std::string utf8;
  for (const char32_t c : characters) utf8 += greeting::Utf8(c);
  return utf8;
}

std::string PlacesOf(const std::vector<greeting::Where>& places) {
  std::string out;
  for (const greeting::Where& w : places) {
    if (!out.empty()) out += ' ';
    out += std::to_string(w.line) + ":" + std::to_string(w.column);
  }
  return out;
}

std::unique_ptr<greeting::OrientedPhoto> photo;  // the picture being made from the page's photo
int photo_width = 0;                             // stored

}  // namespace

extern "C" {

// The problems of a text laid out by the page's flags (1 wrap, 2 centre), one a line as LINE TAB
// COLUMN TAB what (0 0 for the whole text) and then, for the page to word them in its own
// language, TAB kind (KindName) TAB name TAB count TAB the characters (UTF-8, one after
// another) TAB the further places (LINE:COLUMN, spaces between) TAB places not listed TAB the
// option a file of another kind is for; "" when it is fine.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_text(const std::uint8_t* utf8, int size, int layout) {
  static std::string answer;
  answer.clear();
  for (const greeting::Problem& p :
       greeting::ConvertText(Bytes(utf8, size), Layout(layout)).problems)
    answer += std::to_string(p.line) + "\t" + std::to_string(p.column) + "\t" +
              greeting::Wording(p) + "\t" + std::string(greeting::KindName(p.kind)) + "\t" +
              p.name + "\t" + std::to_string(p.count) + "\t" + Utf8Of(p.characters) + "\t" +
              PlacesOf(p.more) + "\t" + std::to_string(p.unlisted) + "\t" + p.option + "\n";
  return answer.c_str();
}

// The Unicode name of a character that shows nothing (ZERO WIDTH JOINER), for the page to
// name it in a refusal rather than quote it; "" for any other character.
EMSCRIPTEN_KEEPALIVE const char* vesna_invisible_name(int c) {
  static std::string answer;
  answer = std::string(greeting::InvisibleName(static_cast<char32_t>(c)).value_or(""));
  return answer.c_str();
}

// Why a source of this size cannot be a picture; "" when it can.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_picture_size(int width, int height) {
  static std::string answer;
  answer = greeting::CheckPictureSize(static_cast<std::uint64_t>(width),
                                      static_cast<std::uint64_t>(height));
  return answer.c_str();
}

// Why a file that starts with these bytes is no picture the program reads (a WebP, a text, a
// Word document ...); "" for a PNG, JPEG or BMP. The page refuses what vesna --picture refuses.
EMSCRIPTEN_KEEPALIVE const char* vesna_picture_file_problem(const std::uint8_t* head, int size) {
  static std::string answer;
  answer = greeting::PictureFileProblem(Bytes(head, size));
  return answer.c_str();
}

// A picture made from the page's decoded photo a strip of rows at a time, so that the photo's
// pixels are never copied whole: vesna_picture_begin for a source of `width` x `height` pixels
// as stored, in EXIF `orientation` 1-8, whose upright size passed vesna_check_picture_size
// (`pad` letterboxes instead of cropping, `plain` does not dither, `natural` keeps the colours
// as they are; the crop keeps the point (`focus_x`, `focus_y`), fractions of the upright
// photo, or with a focus outside 0-1 the default one), then vesna_picture_rows for every strip,
// then vesna_picture_finish for the intro's BMP (greeting::kPictureBytes).
EMSCRIPTEN_KEEPALIVE void vesna_picture_begin(int width, int height, int orientation, int pad,
                                              int plain, int natural, double focus_x,
                                              double focus_y) {
  greeting::PictureOptions options;
  options.fit = pad != 0 ? greeting::Fit::kPad : greeting::Fit::kCrop;
  options.dither = plain != 0 ? greeting::Dither::kNone : greeting::Dither::kDiffusion;
  options.style = natural != 0 ? greeting::Style::kNatural : greeting::Style::kReadable;
  const auto inside = [](double v) { return v >= 0 && v <= 1; };
  if (inside(focus_x) && inside(focus_y)) options.focus = greeting::Focus{focus_x, focus_y};
  photo = std::make_unique<greeting::OrientedPhoto>(width, height, orientation, options);
  photo_width = width;
}

// Stored rows `first` to `first + count - 1`, RGBA, top row first.
EMSCRIPTEN_KEEPALIVE void vesna_picture_rows(int first, int count, const std::uint8_t* rgba) {
  if (!photo) return;
  const std::size_t row = static_cast<std::size_t>(photo_width) * 4;
  for (int k = 0; k < count; ++k) photo->AddStoredRow(first + k, {rgba + k * row, row}, 4);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_picture_finish() {
  static std::vector<std::uint8_t> bmp;
  bmp = photo ? photo->Finish() : std::vector<std::uint8_t>(greeting::kPictureBytes, 0);
  photo.reset();
  return bmp.data();
}

// The share, in thousandths, of a picture made by vesna_picture_finish on which white text has
// less than 3:1 contrast.
EMSCRIPTEN_KEEPALIVE int vesna_low_contrast(const std::uint8_t* bmp) {
  const double share = greeting::LowContrastShare({bmp, greeting::kPictureBytes});
  return static_cast<int>(std::lround(share * 1000));
}

// Why the player would refuse this module; "" when it plays it.
EMSCRIPTEN_KEEPALIVE const char* vesna_check_tune(const std::uint8_t* module, int size) {
  static std::string answer;
  answer = greeting::CheckTune(Bytes(module, size));
  return answer.c_str();
}

// Our own drawn hearts, flowers, stars and faces, separated by spaces: the page's palette.
EMSCRIPTEN_KEEPALIVE const char* vesna_symbols() {
  static const std::string symbols(greeting::kDrawnSymbols);
  return symbols.c_str();
}

// A card of the items given (size 0: the built-in one), the text laid out by the page's flags
// and carrying its own font, the logo drawn from the title (size 0: none) with the title's
// words; its length in *size.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_write_card(
    const std::uint8_t* text, int text_size, int layout, const std::uint8_t* picture,
    int picture_size, const std::uint8_t* tune, int tune_size, const std::uint8_t* logo,
    int logo_size, const std::uint8_t* title, int title_size, int* size) {
  static std::vector<std::uint8_t> card;
  greeting::Card items;
  if (text_size > 0) {
    greeting::TextResult converted = greeting::ConvertText(Bytes(text, text_size), Layout(layout));
    items.text = std::move(converted.greeting);
    items.font = std::move(converted.font);
    items.characters = std::move(converted.characters);
    items.words = Copy(text, text_size);
    items.layout = Layout(layout);
  }
  items.picture = Copy(picture, picture_size);
  items.tune = Copy(tune, tune_size);
  items.logo = Copy(logo, logo_size);
  items.title = Copy(title, title_size);
  card = greeting::WriteCard(items);
  *size = static_cast<int>(card.size());
  return card.data();
}

}  // extern "C"
