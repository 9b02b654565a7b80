// Writes the numbers the page's scripts share with the program as an ES module (web_constants
// FILE, run by the build under node): the VGA's timing, the chip's rate, the codes of the
// Escape key and the limits of a greeting's text, taken from the headers the program itself is
// built from.
#include <cstdio>

#include "base/pc_ports.h"
#include "greeting/glyph_set.h"
#include "greeting/text.h"
#include "pc/clock.h"

int main(int argc, char** argv) {
  std::FILE* out = argc == 2 ? std::fopen(argv[1], "w") : nullptr;
  if (out == nullptr) {
    std::fprintf(stderr, "usage: web_constants FILE (which must be writable)\n");
    return 2;
  }
  std::fprintf(
      out,
      "// The numbers the pages share with the program, written by the build from its own "
      "headers (web/constants.cpp).\n\n"
      "// VGA mode 13h: its dot clock and the dots of one frame, a retrace to the next.\n"
      "export const kDotClock = %llu;\n"
      "export const kDotsPerFrame = %llu;\n"
      "// The chip's master clock and the cycles of one sample; its rate in whole samples a "
      "second.\n"
      "export const kChipClock = %llu;\n"
      "export const kChipCyclesPerSample = %llu;\n"
      "export const kChipSampleRate = %u;\n"
      "// The Escape key's make code, and its break code as it is let go.\n"
      "export const kEscape = %u;\n"
      "export const kEscapeUp = %u;\n"
      "// A greeting's text: the characters across a line, its lines, and the font's codes.\n"
      "export const kMaxLineCharacters = %zu;\n"
      "export const kMaxLines = %zu;\n"
      "export const kMaxCharacters = %zu;\n",
      static_cast<unsigned long long>(pc::kDotClock),
      static_cast<unsigned long long>(pc::kDotsPerFrame),
      static_cast<unsigned long long>(pc::kOplClock),
      static_cast<unsigned long long>(pc::kOplCyclesPerSample), unsigned{pc::kOplSampleRate},
      unsigned{pc::kEscapeScanCode}, unsigned{pc::kEscapeScanCode | pc::kBreakBit},
      greeting::kMaxLineCharacters, greeting::kMaxLines, greeting::kMaxCharacters);
  return std::fclose(out) == 0 ? 0 : 1;
}
