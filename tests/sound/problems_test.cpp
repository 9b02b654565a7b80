// What the sound device reports is what a listener heard: nothing for lateness below hearing.
#include <gtest/gtest.h>

#include "hosts/sound_device.h"

namespace {

class Device : public pc::SoundDevice {
 public:
  Device() : SoundDevice(0) {}
  void StartClock(std::chrono::steady_clock::time_point) override {}
  void Push(const pc::Instant&, std::uint8_t, std::uint8_t) override {}
  void Silence() override {}
  using SoundDevice::CountLateCallback;
  using SoundDevice::CountLateWrite;
};

TEST(SoundProblems, SaysWhatWasHeardAndOnlyWhenItWas) {
  Device quiet;
  quiet.CountLateWrite(pc::SoundDevice::kAudibleLateness - 1);
  EXPECT_EQ(quiet.Problems(), "");
  EXPECT_EQ(quiet.late_writes(), 1u);

  Device late;
  late.CountLateWrite(pc::SoundDevice::kAudibleLateness - 1);
  late.CountLateWrite(994);  // 20 ms at 49,716 Hz
  EXPECT_EQ(late.Problems(), "sound: 1 note started up to 19 ms late");
  late.CountLateWrite(1000);
  late.CountLateCallback();
  EXPECT_EQ(
      late.Problems(),
      "sound: 1 short break (the computer did not keep up); 2 notes started up to 20 ms late");
}

}  // namespace
