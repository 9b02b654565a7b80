#include "music/analysis/song_pass.h"

#include <memory>

#include "music/loader.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace music {

SongPass FindSongPass(std::span<const std::uint8_t> module, std::uint64_t longest_ticks) {
  SongPass pass;
  pc::Host silent;
  pc::Machine machine(silent);
  auto p = std::make_unique<platform::Platform>(machine);
  auto player = std::make_unique<music::Player>();
  p->player = player.get();
  if (!music::MusicInit(*player, *p, module)) return pass;
  platform::TimerHook(*p);
  for (std::uint64_t tick = 1; tick <= longest_ticks && player->Playing; ++tick) {
    if (pass.tracker.Repeats(tick, *player)) {
      pass.repeats = true;
      break;
    }
    machine.RunUntil(pc::TickDueDot(tick));
  }
  platform::TimerUnhook(*p);
  return pass;
}

}  // namespace music
