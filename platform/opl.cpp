// The OPL2 at the AdLib ports. The status reads are the delays the real chip needs between an
// address and its data and after the data; the emulated chip keeps them as harmless port reads.
// The real PC's machine makes the write itself, as it knows what the chip holds already.
#include "platform/platform.h"

namespace platform {
namespace {

template <class Machine>
concept WritesOplItself = requires(Machine& m, std::uint8_t byte) {
  m.WriteOpl(byte, byte);
};

template <class Machine>
void WriteOplPorts(Machine& m, std::uint8_t reg, std::uint8_t value) {
  if constexpr (WritesOplItself<Machine>) {
    m.WriteOpl(reg, value);
  } else {
    m.Out(pc::kOplAddressPort, reg);
    for (int i = 0; i < 3; ++i) m.In(pc::kOplAddressPort);
    m.Out(pc::kOplDataPort, value);
    for (int i = 0; i < 11; ++i) m.In(pc::kOplAddressPort);
  }
}

}  // namespace

void WriteOpl(Platform& p, std::uint8_t reg, std::uint8_t value) {
  WriteOplPorts(p.machine, reg, value);
}

}  // namespace platform
