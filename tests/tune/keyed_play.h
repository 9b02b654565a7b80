// A module played tick by tick on a PC of its own, remembering which channels it keys on.
#pragma once

#include <cstdint>
#include <set>
#include <span>

#include "music/loader.h"
#include "music/player.h"
#include "music/sequencer.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace tune_test {

class KeyOnHost : public pc::Host {
 public:
  void OplWrite(const pc::Instant&, std::uint64_t, std::uint8_t reg, std::uint8_t value) override {
    if (reg >= 0xB0 && reg <= 0xB8 && (value & 0x20) != 0) keyed.insert(reg - 0xB0);
  }
  std::set<int> keyed;
};

// Too large for the stack: made with std::make_unique.
struct KeyedPlay {
  bool Start(std::span<const std::uint8_t> module) {
    return music::MusicInit(player, platform, module);
  }
  void Tick() { music::MusicTick(player, platform); }

  KeyOnHost host;
  pc::Machine machine{host};
  platform::Platform platform{machine};
  music::Player player;
};

}  // namespace tune_test
