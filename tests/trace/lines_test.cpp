#include "trace/lines.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

std::string Printed(const char* format, std::uint64_t n, unsigned a, unsigned b, unsigned c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, n, a, b, c);
  return text;
}

TEST(TraceLines, AreWhatPrintfWrites) {
  for (const std::uint64_t n :
       std::initializer_list<std::uint64_t>{0, 1, 9, 10, 6200, 4294967296, UINT64_MAX}) {
    trace::LineBuffer line;
    EXPECT_EQ(std::string(line, trace::TraceLine(line, n, 129, 0x0012abcd, 0xffffffff)),
              Printed("%" PRIu64 " %u %08x %08x\n", n, 129, 0x0012abcd, 0xffffffff));
    EXPECT_EQ(std::string(line, trace::OplLogLine(line, n, 0x0b, 0xa0)),
              Printed("%" PRIu64 " %02x %02x\n", n, 0x0b, 0xa0));
  }
}

TEST(TraceLines, TheScreensCrcIsOfItsVisibleBytes) {
  pc::FrameBuffer screen{};
  const std::uint32_t blank = trace::ScreenCrc(screen);
  screen[pc::kScreenBytes] = 1;  // off screen
  EXPECT_EQ(trace::ScreenCrc(screen), blank);
  screen[pc::kScreenBytes - 1] = 1;
  EXPECT_NE(trace::ScreenCrc(screen), blank);
}

}  // namespace
