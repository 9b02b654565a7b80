#include "dos/escape_hold.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint8_t kEscape = 1;
constexpr std::uint8_t kEscapeUp = 129;

// A read at `retraces`, `ticks`: held Escape, or the port's `code`.
std::uint8_t Read(dos::EscapeHold& hold, std::uint8_t code, std::uint32_t retraces,
                  std::uint32_t ticks) {
  if (hold.Holding(retraces, ticks)) return kEscape;
  hold.Read(code, retraces, ticks);
  return code;
}

TEST(EscapeHold, GivesEscapeToTheReadsOfTheNextThreeRetraces) {
  dos::EscapeHold hold;
  EXPECT_EQ(Read(hold, kEscape, 10, 3), kEscape);
  // The release has come, but the greeting's fourth read, three retraces on, still sees Escape.
  EXPECT_EQ(Read(hold, kEscapeUp, 11, 3), kEscape);
  EXPECT_EQ(Read(hold, kEscapeUp, 13, 4), kEscape);
  EXPECT_EQ(Read(hold, kEscapeUp, 14, 4), kEscapeUp);
  EXPECT_EQ(Read(hold, kEscapeUp, 15, 4), kEscapeUp);
}

TEST(EscapeHold, EndsAfterEightTicksWhateverTheRetraces) {
  // The tunnel's set-up: no retrace seen for 14 ticks, then the key is read again.
  dos::EscapeHold hold;
  EXPECT_EQ(Read(hold, kEscape, 700, 182), kEscape);
  EXPECT_EQ(Read(hold, kEscapeUp, 701, 189), kEscape);
  EXPECT_EQ(Read(hold, kEscapeUp, 701, 190), kEscapeUp);
}

TEST(EscapeHold, HoldsNoOtherCode) {
  dos::EscapeHold hold;
  for (const std::uint8_t code : {0, 30, 129, 255}) {
    EXPECT_EQ(Read(hold, code, 1, 0), code);
    EXPECT_FALSE(hold.Holding(2, 0)) << int{code};
  }
}

}  // namespace
