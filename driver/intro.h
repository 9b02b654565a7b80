// The intro's running order, and everything it owns for the run.
#pragma once

#include <cstdint>
#include <span>

#include "data/builtin.h"
#include "music/player.h"
#include "platform/platform.h"
#include "scenes/burning_logo.h"
#include "scenes/hearts.h"
#include "scenes/scroller.h"
#include "scenes/tunnel.h"

namespace driver {

// What a run shows and plays: the built-in items unless a person's own replace them.
struct IntroData {
  std::span<const std::uint8_t> picture = data::Picture();
  std::span<const std::uint8_t> greeting = data::Greeting();
  std::span<const std::uint8_t> font = data::Font();  // the font the greeting's bytes index
  std::span<const std::uint8_t> tune = data::Tune();
  std::span<const std::uint8_t> logo = data::Logo();  // what plane A starts with
  bool short_scenes = false;                          // Escape ends the hearts too (vesna --short)
};

struct Intro {
  explicit Intro(pc::Machine& m, const IntroData& in_use = {});

  platform::Platform platform;
  music::Player player;
  scenes::BurningLogo burning_logo;
  scenes::Tunnel tunnel;
  scenes::Hearts hearts;
  scenes::Scroller scroller;
  std::span<const std::uint8_t> tune;
};

// Runs the intro from start-up to the exit call on the machine the Intro was made for.
void RunIntro(Intro& intro);

}  // namespace driver
