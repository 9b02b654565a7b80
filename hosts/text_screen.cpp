#include "hosts/text_screen.h"

#include <algorithm>

#include "base/cp866.h"

namespace pc {
namespace {

constexpr std::size_t kFontBytes = 256 * TextScreen::kCellHeight;

// The code point of the UTF-8 sequence at `text`, moving past it; U+FFFD when malformed.
char32_t NextCodePoint(std::string_view& text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length == 0 || text.size() < length) {
    text.remove_prefix(1);
    return 0xFFFD;
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(i);
      return 0xFFFD;
    }
    code = code << 6 | (next & 0x3F);
  }
  text.remove_prefix(length);
  return code;
}

}  // namespace

void TextScreen::Write(std::string_view utf8) {
  while (!utf8.empty()) {
    const char32_t code = NextCodePoint(utf8);
    Put(code < 0x20 ? static_cast<std::uint8_t>(code) : base::UnicodeToCp866(code).value_or('?'));
  }
}

void TextScreen::Put(std::uint8_t byte) {
  written_ = true;
  switch (byte) {
    case '\r':
      column_ = 0;
      return;
    case '\n':
      NewLine();
      return;
    case '\t':
      do Put(' ');
      while (column_ % 8 != 0);
      return;
    default:
      cells_[row_ * kColumns + column_] = byte;
      if (++column_ == kColumns) {
        column_ = 0;
        NewLine();
      }
  }
}

// A line feed on the last row moves the screen up a row.
void TextScreen::NewLine() {
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), 0);
}

void TextScreen::Draw(std::span<const std::uint8_t> font,
                      std::array<std::uint32_t, kWidth * kHeight>& pixels) const {
  pixels.fill(kBackground);
  if (font.size() < kFontBytes) return;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::uint8_t c = At(column, row);
      for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t bits = font[c * kCellHeight + y];
        std::uint32_t* out = &pixels[(row * kCellHeight + y) * kWidth + column * kCellWidth];
        for (int x = 0; x < kCellWidth; ++x)
          if ((bits & (0x80 >> x)) != 0) out[x] = kForeground;
      }
    }
  }
}

}  // namespace pc
