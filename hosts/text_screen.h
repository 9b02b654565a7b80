// The PC's 80x25 text screen as DOS leaves it after printing: what the console was sent, laid
// out as the BIOS lays it out (carriage return, line feed, tabs to every eighth column, lines
// that wrap, a screen that scrolls), and drawn with an 8x16 font in the DOS colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pc {

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;
  static constexpr int kWidth = kColumns * kCellWidth;       // 640
  static constexpr int kHeight = kRows * kCellHeight;        // 400
  static constexpr std::uint32_t kForeground = 0xFFAAAAAAu;  // light grey on black, attribute 07h
  static constexpr std::uint32_t kBackground = 0xFF000000u;

  // Text as the console hands it on: UTF-8 of code page 866 characters (any other is shown
  // as '?').
  void Write(std::string_view utf8);
  // The character at a cell, as its code page 866 byte (0: nothing written there).
  std::uint8_t At(int column, int row) const { return cells_[row * kColumns + column]; }
  bool empty() const { return !written_; }
  // Draws the screen with `font` (256 glyphs of 16 rows, the leftmost pixel in bit 7) into
  // kWidth x kHeight pixels, 0xAARRGGBB. An empty font draws nothing but the background.
  void Draw(std::span<const std::uint8_t> font,
            std::array<std::uint32_t, kWidth * kHeight>& pixels) const;

 private:
  void Put(std::uint8_t byte);
  void NewLine();

  std::array<std::uint8_t, kColumns * kRows> cells_{};
  int column_ = 0;
  int row_ = 0;
  bool written_ = false;
};

}  // namespace pc
