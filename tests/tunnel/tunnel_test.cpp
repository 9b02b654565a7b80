#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "pc/machine.h"
#include "platform/platform.h"
#include "scenes/tunnel.h"
#include "tests/support/retrace_host.h"

namespace {

using platform::kPixels;
using platform::Plane;
using scenes::Tunnel;

constexpr std::uint8_t kEscape = 1;

TEST(BuildWobbleTable, AdvancesThePhasesWithinTheirRange) {
  Tunnel state;
  scenes::BuildWobbleTable(state);
  EXPECT_EQ(state.TunnelPhase1, 12);
  EXPECT_EQ(state.TunnelPhase2, 68);
  state.TunnelPhase1 = 508;
  state.TunnelPhase2 = 510;
  scenes::BuildWobbleTable(state);
  EXPECT_EQ(state.TunnelPhase1, 2);
  EXPECT_EQ(state.TunnelPhase2, 2);
}

// With SineTable[i] = i - 128 the first frame's sum is (6 - k) + (34 + 2k) - 256, indices mod 256.
TEST(BuildWobbleTable, SumsTwoSinesAsATwosComplementByte) {
  Tunnel state;
  for (int i = 0; i < 256; ++i) state.SineTable[i] = static_cast<std::int16_t>(i - 128);
  scenes::BuildWobbleTable(state);
  EXPECT_EQ(state.WobbleTable[0], 40);     // -122 - 94 = -216
  EXPECT_EQ(state.WobbleTable[10], 50);    // index 6 - 10 wraps to 252
  EXPECT_EQ(state.WobbleTable[200], 240);  // -66 + 50 = -16
  EXPECT_EQ(state.WobbleTable[255], 39);
}

// A hand-set wobble table, W[k] = 7k + 3 mod 256, and textures whose texels hold their own column
// u or row v show which texel each polar entry reads.
class RenderTunnelTest : public ::testing::Test {
 protected:
  struct Entry {
    int e, d, a, u, v;
  };
  // Rotation 0 -> 4 and wave 0 -> 1: t = a + 4, w = W[t], v = t + W[w], u = d + W[w - 1].
  static constexpr Entry kEntries[] = {
      {0, 10, 20, 179, 200},      // t 24, w 171
      {1000, 128, 250, 47, 180},  // t 254, w 245
      {31999, 77, 131, 53, 118},  // t 135, w 180: the last entry, the last two pixels
      {5, 0, 0, 213, 224},        // t 4, w 31
  };

  std::unique_ptr<Plane> polar = std::make_unique<Plane>();
  std::unique_ptr<Plane> texture = std::make_unique<Plane>();
  std::unique_ptr<Plane> frame = std::make_unique<Plane>();
  Tunnel state;

  RenderTunnelTest() {
    for (const Entry& entry : kEntries) {
      (*polar)[2 * entry.e] = static_cast<std::uint8_t>(entry.d);
      (*polar)[2 * entry.e + 1] = static_cast<std::uint8_t>(entry.a);
    }
    for (int k = 0; k < 256; ++k) state.WobbleTable[k] = static_cast<std::uint8_t>(7 * k + 3);
  }

  // Renders a fresh state from a texture whose texel (v, u) is column(u, v).
  void Render(std::uint8_t (*texel)(int u, int v)) {
    for (int o = 0; o < 65536; ++o) (*texture)[o] = texel(o & 255, o >> 8);
    state.TunnelRotation = 0;
    state.TunnelWave = 0;
    frame->fill(0xEE);
    scenes::RenderTunnel(state, *polar, *texture, *frame);
  }
};

TEST_F(RenderTunnelTest, ColumnFollowsDistanceAndTheWaveShiftedWobble) {
  Render([](int u, int) { return static_cast<std::uint8_t>(u); });
  EXPECT_EQ(state.TunnelRotation, 4);
  EXPECT_EQ(state.TunnelWave, 1);
  for (const Entry& entry : kEntries) {
    EXPECT_EQ((*frame)[2 * entry.e], entry.u) << "entry " << entry.e;
    EXPECT_EQ((*frame)[2 * entry.e + 1], entry.u) << "entry " << entry.e;
  }
  EXPECT_EQ((*frame)[64000], 0xEE);
}

TEST_F(RenderTunnelTest, RowFollowsAngleAndTheDoubleLookUp) {
  Render([](int, int v) { return static_cast<std::uint8_t>(v); });
  for (const Entry& entry : kEntries) {
    EXPECT_EQ((*frame)[2 * entry.e], entry.v) << "entry " << entry.e;
    EXPECT_EQ((*frame)[2 * entry.e + 1], entry.v) << "entry " << entry.e;
  }
}

// The scene's own tables, drawn both ways over frames whose rotation and wave wrap; nothing past
// the frame is written.
TEST(RenderTunnel, HalfTurnDrawsTheFrameEveryPairReadDraws) {
  auto polar = std::make_unique<Plane>();
  auto texture = std::make_unique<Plane>();
  auto whole = std::make_unique<Plane>();
  auto halves = std::make_unique<Plane>();
  Tunnel state;
  scenes::BuildPolarTable(*polar);
  ASSERT_EQ(scenes::FindPolarSymmetry(*polar), scenes::PolarSymmetry::kHalfTurn);
  scenes::GenerateTexture(*texture, state.random);
  scenes::BuildSineTable(state.SineTable);
  whole->fill(0xEE);
  halves->fill(0xEE);
  for (int frame = 0; frame < 70; ++frame) {
    scenes::BuildWobbleTable(state);
    Tunnel copy = state;
    scenes::RenderTunnel(state, *polar, *texture, *whole);
    scenes::RenderTunnel(copy, *polar, *texture, *halves, scenes::PolarSymmetry::kHalfTurn);
    ASSERT_EQ(*whole, *halves) << "frame " << frame;
  }
  EXPECT_EQ((*halves)[kPixels], 0xEE);
}

TEST(BlendTunnel, HalvesTheSumAndLiftsByTwo) {
  struct Case {
    std::uint8_t raw, previous, shown;
  };
  const Case cases[] = {
      {0, 0, 2},    {12, 0, 8},   {49, 0, 26},   {49, 52, 52},
      {12, 15, 15}, {12, 16, 16}, {255, 255, 1}, {254, 255, 0},  // 9-bit sum, 8-bit lift
  };
  auto frame = std::make_unique<Plane>();
  auto previous = std::make_unique<Plane>();
  auto screen = std::make_unique<Plane>();
  for (const Case& c : cases) {
    for (int o = 0; o < kPixels; o += 2) {
      (*frame)[o] = c.raw;
      (*frame)[o + 1] = 99;  // odd bytes are never read
      (*previous)[o] = c.previous;
      (*previous)[o + 1] = 77;
    }
    scenes::BlendTunnel(*frame, *previous, *screen);
    for (int o : {0, 1, 31998, 63999}) {
      EXPECT_EQ((*screen)[o], c.shown) << int(c.raw) << ", " << int(c.previous) << " at " << o;
      EXPECT_EQ((*previous)[o], c.shown) << int(c.raw) << ", " << int(c.previous) << " at " << o;
    }
  }
}

// A constant texel n settles at n + 3 from below and at n + 4 from above.
TEST(BlendTunnel, ConstantTexelSettles) {
  auto frame = std::make_unique<Plane>();
  auto previous = std::make_unique<Plane>();
  auto screen = std::make_unique<Plane>();
  for (int n : {12, 30, 49}) {
    frame->fill(static_cast<std::uint8_t>(n));
    for (int o = 0; o < 256; ++o) (*previous)[o] = static_cast<std::uint8_t>(o / 2);
    for (int round = 0; round < 16; ++round) scenes::BlendTunnel(*frame, *previous, *screen);
    for (int o = 0; o < 256; o += 2) {
      EXPECT_EQ((*screen)[o], o / 2 <= n + 3 ? n + 3 : n + 4) << n << " from " << o / 2;
    }
  }
}

using testing_support::RetraceHost;
using testing_support::ScreenCrc;

struct Rig {
  RetraceHost host;
  std::unique_ptr<pc::Machine> machine = std::make_unique<pc::Machine>(host);
  std::unique_ptr<platform::Platform> p = std::make_unique<platform::Platform>(*machine);
  Tunnel state;
};

bool PairsEqual(const Plane& plane) {
  for (int o = 0; o < kPixels; o += 2) {
    if (plane[o] != plane[o + 1]) return false;
  }
  return true;
}

std::pair<int, int> Range(const Plane& plane) {
  const auto [low, high] = std::minmax_element(plane.begin(), plane.begin() + kPixels);
  return {*low, *high};
}

TEST(TunnelScene, DarkFirstFrameThenFlameShades) {
  Rig rig;
  const platform::Platform& p = *rig.p;
  rig.host.on_retrace = [&](pc::Machine& m, std::uint64_t count) {
    if (count == 1) return;  // before the first frame
    const Plane& screen = m.Screen();
    ASSERT_TRUE(PairsEqual(screen)) << count;
    const auto [raw_low, raw_high] = Range(p.PlaneC);
    ASSERT_GE(raw_low, 12) << count;
    ASSERT_LE(raw_high, 49) << count;
    const auto [low, high] = Range(screen);
    if (count == 2) {
      for (int o = 0; o < kPixels; o += 2) ASSERT_EQ(screen[o], (p.PlaneC[o] >> 1) + 2) << o;
      ASSERT_GE(low, 8);
      ASSERT_LE(high, 26);
    } else {
      ASSERT_GE(low, 14) << count;
      ASSERT_LE(high, 52) << count;
    }
  };
  scenes::TunnelScene(*rig.p, rig.state);
  EXPECT_EQ(rig.host.retraces, 768u);
  EXPECT_EQ(rig.machine->Screen(), rig.p->PlaneD);
}

TEST(TunnelScene, EscapeEndsItAfterOneFrame) {
  Rig rig;
  rig.host.on_retrace = [](pc::Machine& m, std::uint64_t) { m.keyboard().Send(kEscape); };
  scenes::TunnelScene(*rig.p, rig.state);
  EXPECT_EQ(rig.host.retraces, 1u);
  EXPECT_EQ(rig.state.TunnelPhase1, 12);
  EXPECT_EQ(rig.state.TunnelRotation, 8);
  EXPECT_EQ(rig.state.TunnelWave, 11);
  EXPECT_EQ(ScreenCrc(*rig.machine), 0x895b5129u);  // the first frame, as below
}

// Regression values, fixed after the frames were looked at: frames 1, 2, 99 and 767.
TEST(TunnelScene, FramesMatchRecordedImages) {
  Rig rig;
  std::vector<std::uint32_t> crcs;
  rig.host.on_retrace = [&](pc::Machine& m, std::uint64_t count) {
    if (count == 2 || count == 3 || count == 100 || count == 768) crcs.push_back(ScreenCrc(m));
  };
  scenes::TunnelScene(*rig.p, rig.state);
  EXPECT_EQ(crcs, (std::vector<std::uint32_t>{0x895b5129, 0x993ffa53, 0x90abf010, 0x8edd7f2b}));
}

}  // namespace
