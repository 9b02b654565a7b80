#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "scenes/hearts.h"
#include "scenes/smear.h"

namespace scenes {
namespace {

using platform::kWidth;

constexpr int kFirstSmeared = kWidth;      // row 1
constexpr int kEndSmeared = 199 * kWidth;  // row 199 is a border

int At(int x, int y) {
  return y * kWidth + x;
}

class SmearTest : public ::testing::Test {
 protected:
  std::uint8_t MaxOfSmearedRows() const {
    return *std::max_element(image->begin() + kFirstSmeared, image->begin() + kEndSmeared);
  }
  // Rows 1-198 random within 0..limit, borders black.
  void FillRandom(std::uint8_t limit) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> value(0, limit);
    for (int o = kFirstSmeared; o < kEndSmeared; ++o)
      (*image)[o] = static_cast<std::uint8_t>(value(random));
  }

  std::unique_ptr<platform::Plane> image = std::make_unique<platform::Plane>();
};

// The left and upper neighbours are read after this pass has rewritten them, so a bright pixel
// alone on black comes back, dimmed, through the two neighbours it lit just before.
TEST_F(SmearTest, IsolatedBrightPixelSpreadsThroughNewNeighbours) {
  (*image)[At(100, 100)] = 63;
  SmearHearts(*image);
  struct Expected {
    int x, y, value;
  };
  for (const Expected& e :
       {Expected{100, 99, 14}, Expected{101, 99, 2}, Expected{102, 99, 0}, Expected{99, 100, 14},
        Expected{100, 100, 6}, Expected{101, 100, 1}, Expected{99, 101, 2}, Expected{100, 101, 1},
        Expected{101, 101, 0}, Expected{99, 99, 0}, Expected{98, 100, 0}, Expected{100, 102, 0}}) {
    EXPECT_EQ((*image)[At(e.x, e.y)], e.value) << "(" << e.x << ", " << e.y << ")";
  }
}

// A pixel's own value enters only through those new neighbours: below 8 they stay 0.
TEST_F(SmearTest, IsolatedDimPixelVanishesInOnePass) {
  (*image)[At(200, 50)] = 7;
  SmearHearts(*image);
  EXPECT_EQ(MaxOfSmearedRows(), 0);
}

TEST_F(SmearTest, MaximumFallsByAtLeastOneEachPass) {
  FillRandom(63);
  for (std::uint8_t before = MaxOfSmearedRows(); before > 0;) {
    SmearHearts(*image);
    const std::uint8_t after = MaxOfSmearedRows();
    ASSERT_LE(after, before - 1);
    before = after;
  }
}

// The tunnel's last frame holds values up to 49: with no new lines it is gone in 49 frames.
TEST_F(SmearTest, TunnelImageGoneWithin49Passes) {
  std::fill(image->begin() + kFirstSmeared, image->begin() + kEndSmeared, 49);
  for (int pass = 0; pass < 49; ++pass) SmearHearts(*image);
  EXPECT_EQ(MaxOfSmearedRows(), 0);
}

TEST_F(SmearTest, BordersAndBytesBeyondTheImageAreNotWritten) {
  FillRandom(63);
  std::fill(image->begin(), image->begin() + kFirstSmeared, 40);
  std::fill(image->begin() + kEndSmeared, image->end(), 41);
  SmearHearts(*image);
  EXPECT_TRUE(std::all_of(image->begin(), image->begin() + kFirstSmeared,
                          [](std::uint8_t v) { return v == 40; }));
  EXPECT_TRUE(std::all_of(image->begin() + kEndSmeared, image->end(),
                          [](std::uint8_t v) { return v == 41; }));
}

// Against the pass written pixel by pixel in offset order.
TEST_F(SmearTest, MatchesThePixelByPixelPass) {
  FillRandom(255);  // sums that wrap modulo 256 as well
  platform::Plane expected = *image;
  for (int o = kFirstSmeared; o < kEndSmeared; ++o) {
    const auto sum = static_cast<std::uint8_t>(expected[o - 1] + expected[o + 1] +
                                               expected[o - kWidth] + expected[o + kWidth]);
    const int v = sum >> 2;
    expected[o] = static_cast<std::uint8_t>(v > 0 ? v - 1 : 0);
  }
  SmearHearts(*image);
  EXPECT_TRUE(*image == expected);
}

// Every block-wise unit this processor has (16-byte vectors, and 32-byte ones with AVX2), so the
// narrower one stays tested where the program itself uses the wider.
std::vector<SmearWidth> BlockWidths() {
  std::vector<SmearWidth> widths;
  for (const SmearWidth w : {SmearWidth::kVector16, SmearWidth::kVector32})
    if (SmearWidthAvailable(w)) widths.push_back(w);
  return widths;
}

// The block-wise pass against the pixel-by-pixel one for both rules, on images the fast path
// takes whole, ones it takes in part (patches of large values, a bright border left of the first
// pixel) and ones it cannot take at all.
TEST(SmearInPlace, MatchesThePixelByPixelPassForBothRules) {
  struct Case {
    SmearRule rule;
    int limit;          // values 0..limit
    int patches;        // 8 x 8 patches of 255
    std::uint8_t edge;  // the pixel left of the first one
  };
  const Case cases[] = {
      {{1, true}, 63, 0, 0},  {{1, true}, 63, 0, 63},  {{1, true}, 63, 6, 0},
      {{1, true}, 255, 0, 0}, {{2, false}, 63, 0, 0},  {{2, false}, 63, 0, 63},
      {{2, false}, 63, 6, 0}, {{2, false}, 255, 0, 9}, {{1, true}, 3, 0, 2},
  };
  std::mt19937 random(17);
  for (const SmearWidth width : BlockWidths()) {
    for (const Case& c : cases) {
      auto image = std::make_unique<platform::Plane>();
      std::uniform_int_distribution<int> value(0, c.limit);
      for (auto& b : *image) b = static_cast<std::uint8_t>(value(random));
      for (int p = 0; p < c.patches; ++p) {
        const int corner = std::uniform_int_distribution<int>(kWidth, 60'000)(random);
        for (int y = 0; y < 8; ++y) std::fill_n(&(*image)[corner + y * kWidth], 8, 255);
      }
      (*image)[kWidth - 1] = c.edge;
      auto expected = std::make_unique<platform::Plane>(*image);
      auto copy = std::make_unique<platform::Plane>();
      auto expected_copy = std::make_unique<platform::Plane>();
      for (int pass = 0; pass < 3; ++pass) {  // later passes start from smeared images
        SmearInPlaceWith(width, image->data(), kWidth, kEndSmeared, c.rule, copy->data());
        SmearPixelByPixel(expected->data(), kWidth, kEndSmeared, c.rule, expected_copy->data());
        ASSERT_TRUE(*image == *expected)
            << "width " << static_cast<int>(width) << " decay " << int{c.rule.decay} << " limit "
            << c.limit << " patches " << c.patches << " pass " << pass;
        ASSERT_TRUE(*copy == *expected_copy) << "the copy, decay " << int{c.rule.decay};
      }
    }
  }
}

// Over a row whose only lit neighbours are the ones above, summing 37 keeps both 10 and 11 as
// they are and 40 both 11 and 12; a 41 steps such a pair up and a 36 down. So the value left of
// the row decides every pixel of it, through runs of different shapes: the block-wise pass must
// carry it through every run of every block.
TEST(SmearInPlace, CarriesALeftNeighbourThatDecidesTheWholeRow) {
  for (const SmearWidth width : BlockWidths()) {
    std::array<std::uint8_t, kWidth> row_above;
    for (int x = 0; x < kWidth; ++x) {
      const int phase = x % 40;
      row_above[x] = phase == 0 ? 36 : phase < 20 ? 37 : phase == 20 ? 41 : 40;
    }
    std::array<std::uint8_t, kWidth> smeared[2];
    for (int i = 0; i < 2; ++i) {
      auto image = std::make_unique<platform::Plane>();
      std::copy(row_above.begin(), row_above.end(), image->begin());
      (*image)[kWidth - 1] = i == 0 ? 8 : 12;  // 10 or 11 at the first pixel
      auto expected = std::make_unique<platform::Plane>(*image);
      SmearInPlaceWith(width, image->data(), kWidth, 2 * kWidth, {1, true});
      SmearPixelByPixel(expected->data(), kWidth, 2 * kWidth, {1, true});
      EXPECT_TRUE(*image == *expected)
          << "width " << static_cast<int>(width) << " left " << int{(*image)[kWidth - 1]};
      std::copy_n(image->begin() + kWidth, kWidth, smeared[i].begin());
    }
    for (int x = 0; x < kWidth - 1; ++x) EXPECT_EQ(smeared[1][x], smeared[0][x] + 1) << x;
  }
}

}  // namespace
}  // namespace scenes
