#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/platform.h"
#include "scenes/tunnel_tables.h"

namespace {

using scenes::Random;

TEST(NextRandom, FirstValuesFromTheBuiltInSeed) {
  Random random;
  EXPECT_EQ(random.RandomSeed, 0xAA5A);
  EXPECT_EQ(scenes::NextRandom(random), 0xC093);  // AAB0h rotated right by 5, XOR 45C6h
  EXPECT_EQ(random.RandomSeed, 0xC093);
  EXPECT_EQ(scenes::NextRandom(random), 0xDBC0);  // C0D3h rotated right by 5, XOR 45C6h
}

TEST(NextRandom, LowByteDifferenceWraps) {
  Random random{0x0100};  // l = 00h - 01h = FFh; 01FFh rotated right by 5 is F80Fh
  EXPECT_EQ(scenes::NextRandom(random), 0xF80F ^ 0x45C6);
}

class PolarTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    polar_ = new platform::Plane{};
    scenes::BuildPolarTable(*polar_);
  }
  static void TearDownTestSuite() { delete polar_; }
  static int Entry(int x, int y) { return 160 * (y + 100) + (x + 80); }
  static int Distance(int x, int y) { return (*polar_)[2 * Entry(x, y)]; }
  static int Angle(int x, int y) { return (*polar_)[2 * Entry(x, y) + 1]; }
  static platform::Plane* polar_;
};
platform::Plane* PolarTableTest::polar_ = nullptr;

// Angles run from the downward y axis towards positive x, 256 steps a half turn, low byte kept.
TEST_F(PolarTableTest, DistanceAndAngleAroundTheCentre) {
  struct Case {
    int x, y, distance, angle;
  };
  const Case cases[] = {
      {0, 0, 0, 0},   {0, 1, 1, 0},         {0, -1, 1, 0},  // 256 stored as 0
      {1, 0, 1, 128}, {-1, 0, 1, 128},                      // -128 stored as 128
      {1, 1, 1, 64},  {-1, 1, 1, 192},      {1, -1, 1, 192},   {-1, -1, 1, 64},
      {3, 4, 5, 52},  {-80, -100, 128, 55}, {79, 99, 127, 55},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Distance(c.x, c.y), c.distance) << c.x << ", " << c.y;
    EXPECT_EQ(Angle(c.x, c.y), c.angle) << c.x << ", " << c.y;
  }
}

// Opposite directions differ by half a turn, 256 steps, so the texture runs twice around.
TEST_F(PolarTableTest, OppositeDirectionsShareDistanceAndAngleByte) {
  for (int y = -99; y <= 99; ++y) {
    for (int x = -79; x <= 79; ++x) {
      ASSERT_EQ(Distance(x, y), Distance(-x, -y)) << x << ", " << y;
      ASSERT_EQ(Angle(x, y), Angle(-x, -y)) << x << ", " << y;
      ASSERT_LE(Distance(x, y), 128);
    }
  }
}

// Row 0 and column 0 have no partner; any other entry changed alone breaks the symmetry.
TEST_F(PolarTableTest, HalfTurnSymmetryFoundOnlyWhereEveryPartnerAgrees) {
  EXPECT_EQ(scenes::FindPolarSymmetry(*polar_), scenes::PolarSymmetry::kHalfTurn);
  struct Case {
    int byte;
    scenes::PolarSymmetry found;
  };
  const Case cases[] = {
      {2 * Entry(5, -100), scenes::PolarSymmetry::kHalfTurn},     // row 0
      {2 * Entry(-80, 7) + 1, scenes::PolarSymmetry::kHalfTurn},  // column 0
      {2 * Entry(5, 7), scenes::PolarSymmetry::kNone},            // a distance
      {2 * Entry(79, 99) + 1, scenes::PolarSymmetry::kNone},      // the last angle
      {2 * Entry(-79, -99), scenes::PolarSymmetry::kNone},        // the first partnered entry
      {2 * Entry(3, 0) + 1, scenes::PolarSymmetry::kNone},        // the middle row
  };
  platform::Plane changed = *polar_;
  for (const Case& c : cases) {
    changed[c.byte] ^= 1;
    EXPECT_EQ(scenes::FindPolarSymmetry(changed), c.found) << "byte " << c.byte;
    changed[c.byte] ^= 1;
  }
}

TEST(BuildSineTable, Values) {
  scenes::Sines sine{};
  scenes::BuildSineTable(sine);
  EXPECT_EQ(sine[0], 0);
  EXPECT_EQ(sine[32], 17);
  EXPECT_EQ(sine[64], 24);
  EXPECT_EQ(sine[128], 0);
  EXPECT_EQ(sine[192], -24);
  EXPECT_EQ(sine[224], -17);
  EXPECT_EQ(*std::max_element(sine.begin(), sine.end()), 24);
  EXPECT_EQ(*std::min_element(sine.begin(), sine.end()), -24);
}

TEST(GenerateTexture, RedShadesFromTheBuiltInSeed) {
  auto texture = std::make_unique<platform::Plane>();
  texture->fill(0xEE);  // cleared first
  Random random;
  scenes::GenerateTexture(*texture, random);
  const auto [low, high] = std::minmax_element(texture->begin(), texture->end());
  EXPECT_GE(*low, 12);
  EXPECT_LE(*high, 49);
  // The generator consumed 65,792 values and keeps its place.
  Random reference;
  for (int i = 0; i < 65792; ++i) scenes::NextRandom(reference);
  EXPECT_EQ(random.RandomSeed, reference.RandomSeed);
}

TEST(GenerateTexture, SameEveryRunFromTheSameSeed) {
  auto first = std::make_unique<platform::Plane>();
  auto second = std::make_unique<platform::Plane>();
  Random a, b;
  scenes::GenerateTexture(*first, a);
  scenes::GenerateTexture(*second, b);
  EXPECT_EQ(*first, *second);
  scenes::GenerateTexture(*second, b);  // the seed is never reset: a second texture differs
  EXPECT_NE(*first, *second);
}

}  // namespace
