// What a module says of itself: its description text, and the facts --info prints.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "music/analysis/song_pass.h"

namespace radplay {

// The description the module carries, as text safe to print: its line feeds kept, other
// control bytes and bytes outside ASCII shown as '?' (so a module cannot drive the terminal),
// carriage returns dropped, trailing empty lines left out. Empty when there is none. `module`
// must have passed the validator.
std::string ModuleDescription(std::span<const std::uint8_t> module);

// The length of a pass, the order list, the patterns and instruments it uses, its speed and
// its description, one item a line.
std::string ModuleInfo(std::span<const std::uint8_t> module, const music::SongPass& pass);

// m:ss.t of `ticks` timer ticks.
std::string TickClock(std::uint64_t ticks);

}  // namespace radplay
