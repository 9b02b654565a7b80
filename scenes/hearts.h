// The pulsing hearts: nine heart outlines, each beating with its own phase and size, drawn as
// lines into an image that is smeared and darkened every frame, so they leave glowing trails
// over the tunnel's last frame as it fades away.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace scenes {

inline constexpr int kHeartsFrames = 1024;
inline constexpr int kHeartOutlinePoints = 30;
inline constexpr std::uint8_t kHeartColour = 63;
inline constexpr std::uint8_t kEndOfList = 255;

// Words: coordinates wrap modulo 65,536 like the 16-bit registers they stand for.
struct HeartPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

struct HeartRecord {
  std::uint8_t phase = 0;
  std::uint8_t amplitude = 0;
  std::uint8_t x_centre = 0;
  std::uint8_t y_centre = 0;
};

// y grows downwards: the notch is at (0, -36), the tip at (0, 98).
inline constexpr std::array<HeartPoint, kHeartOutlinePoints> HeartOutline{{
    {0, -36},   {-15, -55}, {-30, -64}, {-53, -67}, {-68, -65}, {-81, -60}, {-93, -47}, {-97, -31},
    {-96, -10}, {-90, 11},  {-83, 27},  {-72, 43},  {-54, 61},  {-29, 80},  {-12, 89},  {0, 98},
    {12, 89},   {29, 80},   {54, 61},   {72, 43},   {83, 27},   {90, 11},   {96, -10},  {97, -31},
    {93, -47},  {81, -60},  {68, -65},  {53, -67},  {30, -64},  {15, -55},
}};

// Pairs of point indices closing the outline, ended by kEndOfList.
inline constexpr std::array<std::uint8_t, 2 * kHeartOutlinePoints + 1> OutlineSegments = [] {
  std::array<std::uint8_t, 2 * kHeartOutlinePoints + 1> pairs{};
  for (int i = 0; i < kHeartOutlinePoints; ++i) {
    pairs[2 * i] = static_cast<std::uint8_t>(i);
    pairs[2 * i + 1] = static_cast<std::uint8_t>((i + 1) % kHeartOutlinePoints);
  }
  pairs.back() = kEndOfList;
  return pairs;
}();

// 191 + 64 sin(2 pi i / 256), rounded to the nearest integer.
// clang-format off
inline constexpr std::array<std::uint8_t, 256> PulseTable{
    191, 193, 194, 196, 197, 199, 200, 202, 203, 205, 207, 208, 210, 211, 213, 214,
    215, 217, 218, 220, 221, 223, 224, 225, 227, 228, 229, 230, 232, 233, 234, 235,
    236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 247, 248, 249, 250,
    250, 251, 251, 252, 252, 253, 253, 253, 254, 254, 254, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 254, 254, 254, 253, 253, 253, 252, 252, 251, 251,
    250, 250, 249, 248, 247, 247, 246, 245, 244, 243, 242, 241, 240, 239, 238, 237,
    236, 235, 234, 233, 232, 230, 229, 228, 227, 225, 224, 223, 221, 220, 218, 217,
    215, 214, 213, 211, 210, 208, 207, 205, 203, 202, 200, 199, 197, 196, 194, 193,
    191, 189, 188, 186, 185, 183, 182, 180, 179, 177, 175, 174, 172, 171, 169, 168,
    167, 165, 164, 162, 161, 159, 158, 157, 155, 154, 153, 152, 150, 149, 148, 147,
    146, 145, 144, 143, 142, 141, 140, 139, 138, 137, 136, 135, 135, 134, 133, 132,
    132, 131, 131, 130, 130, 129, 129, 129, 128, 128, 128, 127, 127, 127, 127, 127,
    127, 127, 127, 127, 127, 127, 128, 128, 128, 129, 129, 129, 130, 130, 131, 131,
    132, 132, 133, 134, 135, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145,
    146, 147, 148, 149, 150, 152, 153, 154, 155, 157, 158, 159, 161, 162, 164, 165,
    167, 168, 169, 171, 172, 174, 175, 177, 179, 180, 182, 183, 185, 186, 188, 189,
};
// clang-format on

// The hearts in drawing order, ended by a record whose phase is kEndOfList.
inline constexpr std::array<HeartRecord, 10> HeartList{{
    {0, 128, 100, 100},
    {56, 80, 200, 130},
    {202, 255, 150, 85},
    {128, 45, 255, 45},
    {183, 173, 220, 70},
    {22, 77, 63, 140},
    {240, 99, 50, 30},
    {96, 110, 230, 150},
    {134, 87, 120, 160},
    {kEndOfList, 0, 0, 0},
}};

struct Hearts {
  std::uint8_t PulsePhase = 0;  // wraps on purpose
  // The hearts run their full length; a short run (vesna --short) lets Escape end them as it
  // ends the scenes before them.
  bool EscapeEnds = false;
  std::array<HeartPoint, kHeartOutlinePoints> HeartPoints{};
};

// Scales HeartOutline by the heart's current pulse and places it at its centre in HeartPoints.
void TransformHeart(Hearts& state, const HeartRecord& heart);
// Draws every segment of OutlineSegments between the points of HeartPoints in kHeartColour.
void DrawOutline(platform::Plane& image, const Hearts& state);
// Sets max(|dx|, |dy|) pixels from the left end point (the first one of a vertical segment),
// leaving the other end out. No clipping: offsets wrap within the plane.
void DrawLine(platform::Plane& image, HeartPoint first, HeartPoint second, std::uint8_t colour);
// Each pixel of rows 1-198 becomes its four neighbours' average minus 1, in place and in
// offset order, so the left and upper neighbours are already this pass's values.
void SmearHearts(platform::Plane& image);

void HeartsScene(platform::Platform& p, Hearts& state);

}  // namespace scenes
