// vesna --short: the three scenes before the words cut to two seconds each by planned Escape
// presses, read back from the trace.
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace {

using namespace cli_test;

struct TraceLine {
  std::uint64_t n = 0;
  int code = 0;
  std::string screen, dac;
};

std::vector<TraceLine> ReadTrace(const std::string& text) {
  std::vector<TraceLine> lines;
  std::istringstream in(text);
  TraceLine l;
  while (in >> l.n >> l.code >> l.screen >> l.dac) lines.push_back(l);
  return lines;
}

// The retraces at which the DAC turns all black: the end of the opening's fade-out, and the
// blank before the picture comes back for the words.
std::vector<std::uint64_t> Blackouts(const std::vector<TraceLine>& trace) {
  const std::string black = "f5a0f415";  // the CRC-32 of 768 zero bytes
  std::vector<std::uint64_t> starts;
  for (std::size_t i = 1; i < trace.size(); ++i)
    if (trace[i].dac == black && trace[i - 1].dac != black) starts.push_back(trace[i].n);
  return starts;
}

TEST_F(Cli, ShortRunCutsTheScenesBeforeTheWords) {
  const Result r = Run(VESNA_PROGRAM, "--headless --short --trace t.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Who made this intro:"), std::string::npos);
  const std::vector<TraceLine> trace = ReadTrace(ReadText(dir_ / "t.txt"));
  // The logo, the tunnel and the hearts take 3 x 140 retraces instead of 2,304; the run's own
  // Escape comes as much sooner, when the text has scrolled off as ever.
  ASSERT_EQ(trace.size(), 6200u - (2304 - 420));
  EXPECT_EQ(Blackouts(trace), (std::vector<std::uint64_t>{188, 188 + 420 + 1}));
  // By retrace 1,050 the first words are up: the screen is no longer the bare picture the
  // scroller starts on.
  const std::uint64_t scroller = 188 + 420 + 1 + 64;
  EXPECT_NE(trace[1050 - 1].screen, trace[scroller - 1].screen);
}

}  // namespace
