// A run whose recording stops early (here an output that fails) records nothing more and ends at
// once, whichever host holds the recording: Escape is fed until the intro sees it, and a
// real-time host no longer waits for the wall clock.
#include <gtest/gtest.h>

#include <string>

#include "hosts/headless_host.h"
#include "hosts/real_time_host.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace {

// Frames into a folder that takes no files: the first one fails.
pc::RunOptions FailingAtTheFirstFrame() {
  pc::RunOptions options;
  options.png_dir = "/proc";
  return options;
}

// Two retrace starts: the first records (and fails), the second finds the recording stopped.
template <class HostType>
void RunUntilStopped(HostType& host, pc::Machine& machine) {
  std::string error;
  ASSERT_TRUE(host.Open(FailingAtTheFirstFrame(), error)) << error;
  host.RetraceCaught(machine, 1);
  EXPECT_NE(machine.keyboard().Data(), pc::kEscapeScanCode);
  host.RetraceCaught(machine, 2);
  EXPECT_EQ(machine.keyboard().Data(), pc::kEscapeScanCode);
  const auto problems = host.recording().Finish(machine);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("/proc/000001.png"), std::string::npos) << problems[0];
}

TEST(StoppedRun, TheHeadlessHostFeedsEscape) {
  pc::HeadlessHost host;
  pc::Machine machine(host);
  RunUntilStopped(host, machine);
}

TEST(StoppedRun, TheRealTimeHostFeedsEscapeAndStopsWaiting) {
  pc::RealTimeHost host;
  std::string warning;
  host.StartClock(/*mute=*/true, 0, warning);
  pc::Machine machine(host);
  RunUntilStopped(host, machine);
  ASSERT_EQ(host.WallDot(), 0u);         // else the wait below would last the hour
  host.WaitUntil(3600 * pc::kDotClock);  // an hour away: returns at once once stopped
}

}  // namespace
