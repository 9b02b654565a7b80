// Pausing a real-time run: the virtual clock stands still and the sound device renders nothing
// until it goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "hosts/sound_device.h"
#include "hosts/wall_clock.h"
#include "pc/clock.h"

namespace {

using namespace std::chrono_literals;

// Waits, up to a generous limit, for `done`; the wait's length is never what is tested.
template <class F>
bool Eventually(F done) {
  for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(5ms);
  return done();
}

// Each pause is left out of the clock's time, the second as well as the first.
TEST(Pause, TheClockStandsStillAndGoesOnFromWhereItStood) {
  const auto began = std::chrono::steady_clock::now();
  pc::WallClock clock;
  std::chrono::nanoseconds paused{};
  for (int pause = 0; pause < 2; ++pause) {
    ASSERT_TRUE(Eventually([&] { return clock.Dot() > 0; }));
    clock.Pause();
    const std::uint64_t stood = clock.Dot();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(clock.Dot(), stood);
    const std::chrono::nanoseconds gap = clock.Resume();
    EXPECT_GE(gap, 30ms);
    EXPECT_GE(clock.Dot(), stood);
    paused += gap;
  }
  const std::uint64_t dot = clock.Dot();
  const auto ran = std::chrono::steady_clock::now() - began - paused;
  EXPECT_LE(dot, pc::kDotClock * std::chrono::duration<double>(ran).count());
}

TEST(Pause, TheSoundDeviceRendersNothingWhilePaused) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string warning;
  auto device = pc::OpenSoundDevice(0, warning);
  if (device == nullptr) GTEST_SKIP() << warning;
  device->StartClock(std::chrono::steady_clock::now());
  ASSERT_TRUE(Eventually([&] { return device->rendered() > 0; }));
  device->Pause();
  const std::uint64_t before = device->rendered();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(device->rendered(), before);
  device->Resume(100ms);
  EXPECT_TRUE(Eventually([&] { return device->rendered() > before; }));
}

}  // namespace
