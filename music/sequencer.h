// The player's clock: one MusicTick per timer interrupt. Every Speed-th tick is a line tick
// that plays the next line of the current pattern; the ticks between run the slides.
#pragma once

#include "music/player.h"

namespace platform {
struct Platform;
}

namespace music {

void MusicTick(Player& player, platform::Platform& p);
// Moves to the next order entry, following jumps, and points LinePointer at its pattern.
// Returns whether that pattern is empty.
bool AdvanceOrder(Player& player);

// For a listener skipping through the song: play goes on from the first line of the next order
// entry (`direction` 1, jumps followed) or of the last one before this that holds a pattern
// (-1), at the next tick.
void StepOrder(Player& player, int direction);

}  // namespace music
