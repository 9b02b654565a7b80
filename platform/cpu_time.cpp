// Time the processor spends on the intro's own computation.
#include "platform/platform.h"

namespace platform {

void SpendCpuTime(Platform& p, std::uint64_t cycles) {
  p.machine.SpendCycles(cycles);
}

}  // namespace platform
