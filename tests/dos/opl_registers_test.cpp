#include "dos/opl_registers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Write {
  std::uint8_t reg;
  std::uint8_t value;
  bool sent;
};

// Each write in turn, and whether it reaches the chip.
void ExpectSent(const std::vector<Write>& writes) {
  dos::OplRegisters registers;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const Write& w = writes[i];
    EXPECT_EQ(!registers.Unchanged(w.reg, w.value), w.sent)
        << "write " << i << ": " << int{w.reg} << " " << int{w.value};
  }
}

TEST(OplRegisters, SendsAVoiceRegisterOnlyWhenItsValueChanges) {
  ExpectSent({
      {0x43, 0x3F, true},   // what the chip held before is not known
      {0x43, 0x3F, false},  // an instrument loaded again
      {0x43, 0x10, true},
      {0x43, 0x3F, true},
      {0x63, 0x3F, true},   // each register on its own
      {0xB0, 0x31, true},   // key on
      {0xB0, 0x11, true},   // key off
      {0xB0, 0x11, false},  // off again
      {0xF5, 0x00, true},
      {0xF5, 0x00, false},
  });
}

TEST(OplRegisters, AlwaysSendsTheTestTimerAndControlRegisters) {
  ExpectSent({
      {0x01, 0x20, true},
      {0x01, 0x20, true},
      {0x04, 0x80, true},
      {0x04, 0x80, true},
      {0x08, 0x00, true},
      {0x08, 0x00, true},
      {0x1F, 0x00, true},
      {0x1F, 0x00, true},
  });
}

}  // namespace
