#include "scenes/burning_logo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "scenes/smear.h"

namespace scenes {
namespace {

using platform::kHeight;
using platform::kPixels;
using platform::kWidth;
using platform::Plane;

using platform::kEscapeScanCode;
constexpr std::uint8_t kLogoMask = 15;
constexpr int kRampHalf = 32;
constexpr std::uint8_t kFlameCeiling = 63;

// Each oscillator is pulled towards its threshold by a constant step, so it swings like a spring.
constexpr std::uint16_t kOsc1Threshold = 4096;
constexpr std::uint16_t kOsc1Pull = 48;
constexpr std::uint16_t kOsc2Threshold = 8192;
constexpr std::uint16_t kOsc2Pull = 57;

// The stamp reads 127 bitmap rows from row 32 column -16, shifted right by the first oscillator.
constexpr int kStampSource = 10224;
constexpr int kStampBytes = 40640;

// One zoom amount of 16/256: a step of 240/256 and a source window starting 10 columns and
// 6 + 64/256 rows in.
constexpr int kZoomStep = 240;
constexpr int kZoomLeft = 10;
constexpr int kZoomTop = 6;
constexpr int kZoomTopFraction = 64;
constexpr int kZoomGroup = 256 / (256 - kZoomStep);
static_assert(256 % (256 - kZoomStep) == 0 && kWidth % kZoomGroup == 0);

constexpr std::uint8_t kDecay = 2;

void Swing(std::uint16_t& position, std::uint16_t& velocity, std::uint16_t threshold,
           std::uint16_t pull) {
  position += velocity;
  if (position < threshold) {
    velocity += pull;
  } else {
    velocity -= pull;
  }
}

// In bytes, so the compiler works a vector of them at a time: a sum that wraps past 255 is held
// at 255 first, which the ceiling then clips as it would the true sum.
void AddSaturated(std::uint8_t* destination, const std::uint8_t* source, int count) {
  for (int k = 0; k < count; ++k) {
    const auto sum = static_cast<std::uint8_t>(destination[k] + source[k]);
    const std::uint8_t held = sum < destination[k] ? 255 : sum;
    destination[k] = std::min(kFlameCeiling, held);
  }
}

#if defined(__i386__) && !defined(__SSE2__)
// A 386 adds four bytes in one instruction: a frame value is at most 63 and a logo value at
// most 15, so the sums fit their bytes and a sum of 64 or more, the one with bit 6 set, is
// clipped to 63 by setting the six bits below and clearing bit 6. Most of the logo's window
// is 0, and there nothing changes: four instructions for four pixels.
void AddClipped(std::uint8_t* destination, const std::uint8_t* source, int count) {
  const int whole = count / 4 * 4;
  if (whole > 0) {
    const std::uint8_t* from = source;
    std::uint32_t words = static_cast<std::uint32_t>(whole) / 4;
    asm volatile(
        "1:\n\t"
        "lodsl (%%esi), %%eax\n\t"
        "testl %%eax, %%eax\n\t"
        "jz 2f\n\t"
        "addl -4(%%esi,%%ebx), %%eax\n\t"
        "movl %%eax, %%edx\n\t"
        "shrl $6, %%edx\n\t"
        "andl $0x01010101, %%edx\n\t"
        "imull $63, %%edx, %%edx\n\t"
        "orl %%edx, %%eax\n\t"
        "andl $0x3F3F3F3F, %%eax\n\t"
        "movl %%eax, -4(%%esi,%%ebx)\n"
        "2:\n\t"
        "decl %%ecx\n\t"
        "jnz 1b"
        : "+S"(from), "+c"(words)
        : "b"(destination - source)
        : "eax", "edx", "memory", "cc");
  }
  AddSaturated(destination + whole, source + whole, count - whole);
}

// One row: the 20 groups of 16 bytes as four double-word moves each, the source then stepping
// back one byte.
void ZoomRow(std::uint8_t* out, const std::uint8_t* source) {
  std::uint32_t groups = kWidth / kZoomGroup;
  asm volatile(
      "1:\n\t"
      "movsl (%%esi), %%es:(%%edi)\n\t"
      "movsl (%%esi), %%es:(%%edi)\n\t"
      "movsl (%%esi), %%es:(%%edi)\n\t"
      "movsl (%%esi), %%es:(%%edi)\n\t"
      "decl %%esi\n\t"
      "decl %%ecx\n\t"
      "jnz 1b"
      : "+S"(source), "+D"(out), "+c"(groups)
      :
      : "memory");
}
#else
void AddClipped(std::uint8_t* destination, const std::uint8_t* source, int count) {
  AddSaturated(destination, source, count);
}

void ZoomRow(std::uint8_t* out, const std::uint8_t* source) {
  for (int group = 0; group < kWidth / kZoomGroup; ++group)
    std::memcpy(out + group * kZoomGroup, source + group * (kZoomGroup - 1), kZoomGroup);
}
#endif

}  // namespace

void PrepareLogo(Plane& logo) {
  for (int o = 0; o < kPixels; ++o) logo[o] = (logo[o] >> 1) & kLogoMask;
}

// Straight to the DAC without disabling interrupts: the timer routine never touches it.
void SetFireRamp(platform::Platform& p) {
  std::array<std::uint8_t, 2 * kRampHalf * 3> ramp{};
  std::size_t k = 0;
  for (int i = 0; i < kRampHalf; ++i) {
    const auto step = static_cast<std::uint8_t>(2 * i);
    for (const std::uint8_t component : {step, std::uint8_t{0}, std::uint8_t{0}})
      ramp[k++] = component;
  }
  for (int i = 0; i < kRampHalf; ++i) {
    const auto step = static_cast<std::uint8_t>(2 * i);
    for (const std::uint8_t component : {kFlameCeiling, step, step}) ramp[k++] = component;
  }
  platform::WriteDac(p, 0, ramp);
}

void UpdateOscillators(BurningLogo& state) {
  Swing(state.Osc1Position, state.Osc1Velocity, kOsc1Threshold, kOsc1Pull);
  Swing(state.Osc2Position, state.Osc2Velocity, kOsc2Threshold, kOsc2Pull);
}

void StampLogo(const Plane& logo, Plane& frame, const BurningLogo& state) {
  const int s = state.Osc1Position >> 8;
  const int r = state.Osc2Position >> 8;
  // Plane offsets are 16-bit: a window running past the end continues at the start. The source
  // window always fits, as s is at most 255.
  const int destination = kWidth * r % 65536;
  const int before_end = std::min(kStampBytes, 65536 - destination);
  const std::uint8_t* source = logo.data() + kStampSource + s;
  AddClipped(frame.data() + destination, source, before_end);
  AddClipped(frame.data(), source + before_end, kStampBytes - before_end);
}

// 8.8 positions: the low byte is the 8-bit fraction, whose carry moves the source on. Along a row
// the step of 240/256 repeats one source column in every 16: each group of 16 output columns is
// 16 consecutive source columns, the next group starting 15 columns on.
void ZoomFeedback(const Plane& frame, Plane& zoomed) {
  int row_position = kZoomTop << 8 | kZoomTopFraction;
  std::uint8_t* out = zoomed.data();
  for (int y = 0; y < kHeight; ++y) {
    ZoomRow(out, frame.data() + kWidth * (row_position >> 8) + kZoomLeft);
    out += kWidth;
    row_position += kZoomStep;
  }
}

// In place, so the left and upper neighbours are already this frame's values. Offsets beyond
// the image (up to 64,319) are never written and read as 0.
void BlurAndDecay(Plane& zoomed, Plane& frame) {
  SmearInPlace(zoomed.data(), kWidth, kPixels, {.decay = kDecay, .byte_sum = false}, frame.data());
}

#if defined(__i386__) && !defined(__SSE2__)
namespace {

// The columns [first, end) of a logo row that hold the logo: a quarter of the stamp's window,
// and on a 386 adding only those saves a tenth of the frame.
struct LitSpan {
  std::int16_t first = 0;
  std::int16_t end = 0;
};
using LitSpans = std::array<LitSpan, kHeight>;

LitSpans FindLitSpans(const Plane& logo) {
  LitSpans spans{};
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = &logo[y * kWidth];
    int first = 0;
    while (first < kWidth && row[first] == 0) ++first;
    int end = kWidth;
    while (end > first && row[end - 1] == 0) --end;
    if (first < end) spans[y] = {static_cast<std::int16_t>(first), static_cast<std::int16_t>(end)};
  }
  return spans;
}

// StampLogo where the logo is lit: the rest of its window adds 0.
void StampLitSpans(const Plane& logo, Plane& frame, const BurningLogo& state,
                   const LitSpans& spans) {
  const int window = kStampSource + (state.Osc1Position >> 8);
  const int destination = kWidth * (state.Osc2Position >> 8) % 65536;
  for (int y = window / kWidth; y <= (window + kStampBytes - 1) / kWidth && y < kHeight; ++y) {
    const int from = std::max(y * kWidth + spans[y].first, window);
    const int to = std::min(y * kWidth + spans[y].end, window + kStampBytes);
    if (from >= to) continue;
    const int at = (destination + from - window) % 65536;
    const int before_end = std::min(to - from, 65536 - at);
    AddClipped(frame.data() + at, logo.data() + from, before_end);
    AddClipped(frame.data(), logo.data() + from + before_end, to - from - before_end);
  }
}

}  // namespace
#endif

void BurningLogoScene(platform::Platform& p, BurningLogo& state) {
  PrepareLogo(p.PlaneA);
  platform::ClearPlane(p.Screen());
  SetFireRamp(p);
#if defined(__i386__) && !defined(__SSE2__)
  const LitSpans spans = FindLitSpans(p.PlaneA);
#endif
  for (int frame = 0; frame < kBurningLogoFrames; ++frame) {
    UpdateOscillators(state);
#if defined(__i386__) && !defined(__SSE2__)
    StampLitSpans(p.PlaneA, p.PlaneC, state, spans);
#else
    StampLogo(p.PlaneA, p.PlaneC, state);
#endif
    ZoomFeedback(p.PlaneC, p.PlaneB);
    BlurAndDecay(p.PlaneB, p.PlaneC);
    const std::uint8_t scan_code = platform::WaitRetraceAndShow(p, p.PlaneC);
    if (scan_code == kEscapeScanCode) return;
  }
}

}  // namespace scenes
