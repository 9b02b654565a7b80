#include "driver/intro.h"

#include <algorithm>

#include "data/builtin.h"
#include "music/loader.h"

namespace driver {
namespace {

constexpr int kOpeningHold = 60;

// The screen is cleared in the fade's last retrace: the logo's colours, set as it begins, then
// meet no row of the picture.
void FadeOut(platform::Platform& p) {
  p.TargetPalette.fill(0);
  platform::FadePalette(p, &p.Screen());
}

// The credits are printed up to their "$"; a build without one prints nothing rather than
// reading on past them.
const std::uint8_t* CreditsText() {
  static constexpr std::uint8_t kNoCredits[] = {'$'};
  const auto credits = data::Credits();
  const bool ended = std::find(credits.begin(), credits.end(), '$') != credits.end();
  return ended ? credits.data() : kNoCredits;
}

}  // namespace

// Plane A starts holding the logo, as the program image has it there.
Intro::Intro(pc::Machine& m, const IntroData& in_use) : platform(m), tune(in_use.tune) {
  platform.Picture = in_use.picture;
  scroller.Text = in_use.greeting;
  scroller.Font = in_use.font;
  hearts.EscapeEnds = in_use.short_scenes;
  const auto logo = in_use.logo;
  std::copy_n(logo.begin(), std::min(logo.size(), platform.PlaneA.size()), platform.PlaneA.begin());
  platform.player = &player;
}

void RunIntro(Intro& intro) {
  platform::Platform& p = intro.platform;
  music::MusicInit(intro.player, p, intro.tune);  // a tune from outside passed the validator
  platform::TimerHook(p);
  platform::SetGraphicsMode(p);
  platform::BlankPalette(p);
  platform::ShowPicture(p);
  for (int i = 0; i < kOpeningHold; ++i) platform::WaitRetrace(p);
  FadeOut(p);
  scenes::BurningLogoScene(p, intro.burning_logo);
  scenes::TunnelScene(p, intro.tunnel);
  scenes::HeartsScene(p, intro.hearts);
  platform::BlankPalette(p);
  platform::ShowPicture(p);
  scenes::ScrollerScene(p, intro.scroller);
  platform::TimerUnhook(p);  // before the reset, so no tick can sound the chip again
  music::MusicInit(intro.player, p, {});
  platform::SetTextMode(p);
  platform::PrintDollarString(p, CreditsText());
  platform::ExitProgram(p, 0);
}

}  // namespace driver
