#include "scenes/hearts.h"

#include <utility>

#include "scenes/smear.h"

namespace scenes {
namespace {

using platform::kHeight;
using platform::kWidth;
using platform::Plane;

constexpr int kLastRow = kHeight - 1;

// The shifted product is a 16-bit word; the centre byte is added to it unsigned.
std::int16_t Place(std::int16_t coordinate, int scale, std::uint8_t centre) {
  const std::int32_t product = coordinate * scale;
  const auto shifted = static_cast<std::uint16_t>(product >> 8);  // arithmetic: towards -inf
  return static_cast<std::int16_t>(shifted + centre);
}

void ClearRow(Plane& image, int row) {
  for (int x = 0; x < kWidth; ++x) image[row * kWidth + x] = 0;
}

}  // namespace

void TransformHeart(Hearts& state, const HeartRecord& heart) {
  const auto k = static_cast<std::uint8_t>(state.PulsePhase + heart.phase);
  const int scale = (PulseTable[k] * heart.amplitude) >> 8;
  for (int i = 0; i < kHeartOutlinePoints; ++i) {
    state.HeartPoints[i].x = Place(HeartOutline[i].x, scale, heart.x_centre);
    state.HeartPoints[i].y = Place(HeartOutline[i].y, scale, heart.y_centre);
  }
}

void DrawOutline(Plane& image, const Hearts& state) {
  for (int i = 0; OutlineSegments[i] != kEndOfList; i += 2) {
    DrawLine(image, state.HeartPoints[OutlineSegments[i]],
             state.HeartPoints[OutlineSegments[i + 1]], kHeartColour);
  }
}

void DrawLine(Plane& image, HeartPoint first, HeartPoint second, std::uint8_t colour) {
  if (second.x < first.x) std::swap(first, second);
  const int dx = second.x - first.x;
  int dy = second.y - first.y;
  int step = kWidth;
  if (dy < 0) {
    dy = -dy;
    step = -kWidth;
  }
  const bool steep = dy > dx;
  const int major = steep ? dy : dx;
  const int minor = steep ? dx : dy;
  const int straight = 2 * minor;
  const int diagonal = 2 * minor - 2 * major;
  const auto along = static_cast<std::uint16_t>(steep ? step : 1);
  const auto across = static_cast<std::uint16_t>(steep ? 1 : step);
  auto o = static_cast<std::uint16_t>(kWidth * first.y + first.x);
  int e = 2 * minor - major;
#if defined(__i386__) && !defined(__SSE2__)
  // Six instructions a pixel where the compiler's loop takes fourteen: the offset wraps in a
  // 16-bit register, the steps come from memory.
  if (major > 0) {
    std::uint32_t at = o;
    std::uint32_t count = static_cast<std::uint32_t>(major);
    asm volatile(
        "1:\n\t"
        "movb %b[colour], (%[image],%[at])\n\t"
        "addw %[along], %w[at]\n\t"
        "testl %[e], %[e]\n\t"
        "js 2f\n\t"
        "addl %[diagonal], %[e]\n\t"
        "addw %[across], %w[at]\n\t"
        "decl %[count]\n\t"
        "jnz 1b\n\t"
        "jmp 3f\n"
        "2:\n\t"
        "addl %[straight], %[e]\n\t"
        "decl %[count]\n\t"
        "jnz 1b\n"
        "3:"
        : [at] "+r"(at), [e] "+r"(e), [count] "+r"(count)
        : [image] "r"(image.data()), [colour] "q"(colour), [along] "m"(along), [across] "m"(across),
          [straight] "m"(straight), [diagonal] "m"(diagonal)
        : "memory", "cc");
    return;
  }
#endif
  for (int i = 0; i < major; ++i) {
    image[o] = colour;
    o = static_cast<std::uint16_t>(o + along);
    if (e < 0) {
      e += straight;
    } else {
      e += diagonal;
      o = static_cast<std::uint16_t>(o + across);
    }
  }
}

// The byte sum wraps, as the original's does.
void SmearHearts(Plane& image) {
  SmearInPlace(image.data(), kWidth, kLastRow * kWidth, {.decay = 1, .byte_sum = true});
}

void HeartsScene(platform::Platform& p, Hearts& state) {
  ClearRow(p.PlaneC, 0);  // black borders the smear never writes
  ClearRow(p.PlaneC, kLastRow);
  for (int frame = 0; frame < kHeartsFrames; ++frame) {
    for (int h = 0; HeartList[h].phase != kEndOfList; ++h) {
      TransformHeart(state, HeartList[h]);
      DrawOutline(p.PlaneC, state);
    }
    SmearHearts(p.PlaneC);
    const std::uint8_t code = platform::WaitRetraceAndShow(p, p.PlaneC);
    state.PulsePhase = static_cast<std::uint8_t>(state.PulsePhase + 2);
    if (state.EscapeEnds && code == platform::kEscapeScanCode) return;
  }
}

}  // namespace scenes
