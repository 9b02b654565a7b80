// The maker page's live preview: the greeting scene of a card, stepped exactly as the intro
// steps it (the scroller's own ScrollTextRow and CompositeText on the card's text, font and
// picture), one step per call, each given back as the RGBA the page's canvas takes.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "data/builtin.h"
#include "greeting/card.h"
#include "greeting/glyph_set.h"
#include "greeting/text.h"
#include "hosts/frame_pixels.h"
#include "pc/vga.h"
#include "platform/platform.h"
#include "scenes/scroller.h"

namespace {

constexpr std::size_t kBmpPalette = 54;
constexpr std::size_t kBmpPixels = 1078;

struct Preview {
  greeting::Card card;
  scenes::Scroller state;
  platform::Plane text_layer{};
  platform::Plane picture{};
  platform::Plane screen{};
  platform::Palette palette{};
  std::vector<std::uint32_t> rgba =
      std::vector<std::uint32_t>(platform::kPixels);  // R, G, B, A bytes
};

Preview& Current() {
  static Preview preview;
  return preview;
}

std::span<const std::uint8_t> OwnOr(const std::vector<std::uint8_t>& own,
                                    std::span<const std::uint8_t> builtin) {
  return own.empty() ? builtin : std::span<const std::uint8_t>(own);
}

// The scene's start: the picture upright in its plane, an empty text layer, the first line.
void Start(Preview& p) {
  const std::span<const std::uint8_t> bmp = OwnOr(p.card.picture, data::Picture());
  platform::ConvertBmpPalette(bmp.data() + kBmpPalette, p.palette);
  for (int y = 0; y < platform::kHeight; ++y) {
    const std::uint8_t* row =
        bmp.data() + kBmpPixels + (platform::kHeight - 1 - y) * platform::kWidth;
    std::copy_n(row, platform::kWidth, &p.picture[y * platform::kWidth]);
  }
  p.text_layer.fill(0);
  p.state = {};
  p.state.Text = OwnOr(p.card.text, data::Greeting());
  p.state.Font = OwnOr(p.card.font, data::Font());
}

}  // namespace

extern "C" {

// Reads a card (as the maker sends it) and starts its greeting scene; "" when it can be shown,
// else what is wrong with the card, and the preview keeps what it had.
EMSCRIPTEN_KEEPALIVE const char* vesna_preview_load(const std::uint8_t* card, int size) {
  static std::string problem;
  greeting::Card read;
  problem.clear();
  if (!greeting::ReadCard({card, static_cast<std::size_t>(size)}, read, problem))
    return problem.c_str();
  Current().card = std::move(read);
  Start(Current());
  return "";
}

// The screen after the scene's next step (four retraces of the intro), 320x200 RGBA.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_preview_step() {
  Preview& p = Current();
  scenes::ScrollTextRow(p.text_layer, p.state, p.state.Text, p.state.Font);
  scenes::CompositeText(p.screen, p.text_layer, p.picture);
  pc::FramePixels(p.screen, pc::DacColours(p.palette, pc::kRgbaBytes), true,
                  std::span<std::uint32_t, pc::kScreenBytes>(p.rgba));
  return reinterpret_cast<const std::uint8_t*>(p.rgba.data());
}

// A part of the card loaded last, for the page to edit: 0 its words as UTF-8, as typed where
// the card keeps them (empty when it has the built-in text), 1 its picture, 2 its tune (empty
// when built in), 3 its layout flags as one byte (1 wrapped, 2 centred; empty when the card
// keeps only the laid-out lines); the length in *size.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_preview_part(int kind, int* size) {
  static std::vector<std::uint8_t> words;
  const greeting::Card& card = Current().card;
  const std::vector<std::uint8_t>* part = kind == 1   ? &card.picture
                                          : kind == 2 ? &card.tune
                                                      : &words;
  if (kind == 0 && !card.words.empty()) {
    words = card.words;
  } else if (kind == 0) {
    const std::string utf8 = greeting::WordsOf(card.text, card.characters);
    words.assign(utf8.begin(), utf8.end());
  } else if (kind == 3) {
    words.clear();
    if (!card.words.empty())
      words.push_back(
          static_cast<std::uint8_t>((card.layout.wrap ? 1 : 0) | (card.layout.center ? 2 : 0)));
  }
  *size = static_cast<int>(part->size());
  return part->data();
}

// The 16 rows of the glyph the scroller draws for the character `code_point` (bit 7 the
// leftmost pixel), for the page to show a symbol as the greeting will; null when it has none.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_glyph(int code_point) {
  const std::span<const std::uint8_t> glyph = greeting::GlyphOf(static_cast<char32_t>(code_point));
  return glyph.empty() ? nullptr : glyph.data();
}

// The CRC-32 of the screen's 64,000 colour indices after the last step, as a trace shows it.
EMSCRIPTEN_KEEPALIVE std::uint32_t vesna_preview_screen_crc() {
  return base::Crc32({Current().screen.data(), static_cast<std::size_t>(platform::kPixels)});
}

}  // extern "C"
