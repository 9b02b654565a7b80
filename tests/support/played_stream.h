// A module played by the player through the PC's ports, each OPL2 write stamped with the chip
// sample it falls on, as the recorder stamps it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "music/loader.h"
#include "music/player.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/opl2/stream.h"
#include "platform/platform.h"

namespace testing_support {

class StampingHost : public pc::Host {
 public:
  void OplWrite(const pc::Instant& when, std::uint64_t /*tick*/, std::uint8_t reg,
                std::uint8_t value) override {
    writes.push_back({when.OplSample(), reg, value});
  }
  std::vector<pc::opl2::StampedWrite> writes;
};

// The writes of `ticks` timer ticks of `module`; none when the player refuses it.
inline std::vector<pc::opl2::StampedWrite> PlayedStream(std::span<const std::uint8_t> module,
                                                        std::uint64_t ticks) {
  struct PlayingPc {
    StampingHost host;
    pc::Machine machine{host};
    platform::Platform platform{machine};
    music::Player player;
  };
  auto pc = std::make_unique<PlayingPc>();
  pc->platform.player = &pc->player;
  if (!music::MusicInit(pc->player, pc->platform, module)) return {};
  platform::TimerHook(pc->platform);
  pc->machine.RunUntil(pc::TickDueDot(ticks));
  return pc->host.writes;
}

}  // namespace testing_support
