// The SDL sound device drops no register write when its queue to the audio thread is full: the
// writes wait and follow in order once the audio thread has made room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "hosts/sdl/audio_output.h"

namespace {

// One callback's sound, as SDL asks for it; whether any of it is heard.
bool Audible(pc::AudioOutput& out) {
  std::array<std::int16_t, 1024> samples{};
  pc::AudioOutput::Callback(&out, reinterpret_cast<Uint8*>(samples.data()),
                            static_cast<int>(sizeof samples));
  return std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
}

TEST(AudioOutput, WritesBeyondAFullQueueWaitAndFollow) {
  pc::AudioOutput out(0);  // never opened: the test plays SDL's part
  // The clock started long ago, so that every write is due at once.
  out.StartClock(std::chrono::steady_clock::now() - std::chrono::seconds(10));
  const pc::Instant start = pc::DotInstant(0);
  for (int i = 0; i < (1 << 16) + 100; ++i) out.Push(start, 0x08, 0x00);  // fills the queue
  // A note keyed on: a carrier with its attack at the fastest.
  const std::array<std::array<std::uint8_t, 2>, 8> note = {{{0x20, 0x00},
                                                            {0x40, 0x3F},
                                                            {0x60, 0x00},
                                                            {0x23, 0x21},
                                                            {0x63, 0xF0},
                                                            {0x83, 0x05},
                                                            {0xA0, 0x44},
                                                            {0xB0, 0x32}}};
  for (const auto& [reg, value] : note) out.Push(start, reg, value);
  EXPECT_FALSE(Audible(out)) << "the queue held only the first writes";
  out.Reached(1);
  EXPECT_TRUE(Audible(out)) << "the note's writes were lost";
}

}  // namespace
