// Arbitrary bytes to the validator, and what it accepts to the player for a few thousand
// ticks: neither may read outside the bytes, hang, or misbehave under the sanitizers, and an
// accepted module must play to the end without running off its bytes. What the validator
// refuses still goes to the player for a short while: its own bounds must hold as well.
#include <cstddef>
#include <cstdint>
#include <span>

#include "music/analysis/validator.h"
#include "music/loader.h"
#include "music/player.h"
#include "music/sequencer.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace {

constexpr int kTicks = 4000;
constexpr int kRefusedTicks = 500;

class SilentHost : public pc::Host {};

// One PC for the whole run: the player's port reads are only delays, so nothing an earlier input
// left in it changes what the next one does, and a new PC's screen and planes would cost more
// than most inputs.
struct Rig {
  SilentHost host;
  pc::Machine machine{host};
  platform::Platform platform{machine};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> module(data, size);
  const bool valid = music::ValidateModule(module).ok();
  static Rig rig;
  music::Player player;
  const bool accepted = music::MusicInit(player, rig.platform, module);
  if (valid && !accepted) __builtin_trap();
  for (int i = 0; i < (valid ? kTicks : kRefusedTicks); ++i) music::MusicTick(player, rig.platform);
  if (valid && !player.Playing) __builtin_trap();
  return 0;
}
