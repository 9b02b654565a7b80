#include "scenes/tunnel.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace scenes {
namespace {

using platform::kPixels;
using platform::Plane;

using platform::kEscapeScanCode;
constexpr std::uint16_t kPhaseMask = 511;
constexpr std::uint16_t kPhase1Step = 6;
constexpr std::uint16_t kPhase2Step = 4;
constexpr std::uint8_t kRotationStep = 4;
constexpr std::uint8_t kBlendLift = 2;

}  // namespace

void BuildWobbleTable(Tunnel& state) {
  state.TunnelPhase1 = (state.TunnelPhase1 + kPhase1Step) & kPhaseMask;
  state.TunnelPhase2 = (state.TunnelPhase2 + kPhase2Step) & kPhaseMask;
  const int i1 = state.TunnelPhase1 / 2;
  const int i2 = state.TunnelPhase2 / 2;
  for (int k = 0; k < 256; ++k) {
    const int sum = state.SineTable[(i1 - k) & 255] + state.SineTable[(i2 + 2 * k) & 255];
    state.WobbleTable[k] = static_cast<std::uint8_t>(sum);
  }
}

namespace {

// Per angle, this frame's texture row and the ripple added to the distance to give the column.
struct AngleTable {
  std::array<const std::uint8_t*, 256> row;
  std::array<std::uint8_t, 256> ripple;
};

struct AngleEntry {
  const std::uint8_t* row;
  std::uint8_t ripple;
};

// Texture rows follow the angle (twisted by the wobble), columns the distance (rippled by it).
AngleEntry AtAngle(const Tunnel& state, const Plane& texture, int angle) {
  const Wobbles& wobble = state.WobbleTable;
  const auto t = static_cast<std::uint8_t>(angle + state.TunnelRotation);
  const std::uint8_t w = wobble[t];
  const auto row = static_cast<std::uint8_t>(t + wobble[w]);
  return {&texture[static_cast<std::size_t>(row) << 8],
          wobble[static_cast<std::uint8_t>(w - state.TunnelWave)]};
}

AngleTable MakeAngleTable(const Tunnel& state, const Plane& texture) {
  AngleTable table;
  for (int angle = 0; angle < 256; ++angle) {
    const AngleEntry entry = AtAngle(state, texture, angle);
    table.row[angle] = entry.row;
    table.ripple[angle] = entry.ripple;
  }
  return table;
}

std::uint8_t Texel(const AngleTable& table, const Plane& polar, int e) {
  const std::uint8_t distance = polar[2 * e];
  const std::uint8_t angle = polar[2 * e + 1];
  return table.row[angle][static_cast<std::uint8_t>(distance + table.ripple[angle])];
}

// Entries e to e + 3 as the frame holds them: two equal bytes a pair, in little-endian order.
std::uint64_t FourPairs(const AngleTable& table, const Plane& polar, int e) {
  std::uint64_t texels = 0;
  for (int k = 0; k < 4; ++k) texels |= std::uint64_t{Texel(table, polar, e + k)} << (16 * k);
  return texels * 0x0101;
}

// The four pairs the other way round. (Written out: a 386 has no byte-swap instruction.)
std::uint64_t ReversePairs(std::uint64_t pairs) {
  constexpr std::uint64_t kEvenPairs = 0x0000FFFF0000FFFF;
  const std::uint64_t halves = pairs >> 32 | pairs << 32;
  return (halves >> 16 & kEvenPairs) | (halves & kEvenPairs) << 16;
}

// Entries first to end - 1, a multiple of four.
void RenderEntries(const AngleTable& table, const Plane& polar, Plane& frame, int first, int end) {
  for (int e = first; e < end; e += 4) {
    const std::uint64_t pairs = FourPairs(table, polar, e);
    std::memcpy(&frame[2 * e], &pairs, 8);
  }
}

// The partner of column c is column 160 - c of the partner row; column 0 has none, so the first
// four pairs give only three partners.
void RenderRowAndPartner(const AngleTable& table, const Plane& polar, Plane& frame, int row) {
  const int first = row * kPolarRowEntries;
  for (int e = first; e < first + kPolarRowEntries; e += 4) {
    const std::uint64_t pairs = FourPairs(table, polar, e);
    std::memcpy(&frame[2 * e], &pairs, 8);
    const std::uint64_t reversed = ReversePairs(pairs);
    std::memcpy(&frame[2 * (kHalfTurnSum - e - 3)], &reversed, e == first ? 6 : 8);
  }
}

// Rows 1-99 give rows 199-101 but for their first column; row 0 has no partner and row 100 is
// its own.
void RenderHalfTurn(const AngleTable& table, const Plane& polar, Plane& frame) {
  constexpr int kMiddleRow = kPolarRows / 2;
  RenderEntries(table, polar, frame, 0, kPolarRowEntries);
  for (int row = 1; row < kMiddleRow; ++row) RenderRowAndPartner(table, polar, frame, row);
  const int middle = kMiddleRow * kPolarRowEntries;
  RenderEntries(table, polar, frame, middle, middle + kPolarRowEntries);
  for (int row = kMiddleRow + 1; row < kPolarRows; ++row) {
    const int e = row * kPolarRowEntries;
    const std::uint8_t texel = Texel(table, polar, e);
    frame[2 * e] = texel;
    frame[2 * e + 1] = texel;
  }
}

#if defined(__i386__) && !defined(__SSE2__)
// The frame of a 386: drawing and blending in one pass over the upper half, each pixel pair
// also giving its partner of the half turn, eleven instructions a texel, so five and a half a
// pixel pair. Texture rows start at a multiple of 256 bytes, so an angle's entry is a pointer
// to its row with the ripple in the low byte, and the distance added to that byte gives the
// texel's address, wrapped within the row. The blend comes from a table indexed by the byte sum
// of texel and previous value (texels are 12-49 and blended values at most 52, so the sum fits
// a byte); the raw frame and the previous one lie one and two planes after the polar table, as
// the planes of VESNA.EXE do, so that one pointer reaches all three.
constexpr std::ptrdiff_t kNextPlane = 65536;
constexpr std::uintptr_t kRowAlignment = 256;

struct Pass {
  std::array<const std::uint8_t*, 256> row;  // at 0: the row, plus the ripple
  std::array<std::uint16_t, 256> blend;      // at 1024: the blended value in both bytes
  const std::uint8_t* end;                   // at 1536: where the run's last turn ends
};
static_assert(sizeof(void*) == 4 && offsetof(Pass, blend) == 1024 && offsetof(Pass, end) == 1536);

bool PlanesFitThePass(const Plane& texture, const Plane& polar, const Plane& frame,
                      const Plane& previous) {
  return reinterpret_cast<std::uintptr_t>(texture.data()) % kRowAlignment == 0 &&
         frame.data() - polar.data() == kNextPlane &&
         previous.data() - polar.data() == 2 * kNextPlane;
}

// One texel at `k` bytes past the turn's first entry, into cl, whose register's upper bytes
// stay 0 so that it indexes the blend.
// clang-format off
#define VESNA_TUNNEL_TEXEL(k)                          \
  "movzbl " #k "+1(%%esi), %%ebx\n\t"                  \
  "movl (%%ebp,%%ebx,4), %%eax\n\t"                    \
  "addb " #k "(%%esi), %%al\n\t"                       \
  "movb (%%eax), %%cl\n\t"
#define VESNA_TUNNEL_RAW(k)                            \
  "movb %%cl, %%dl\n\t"                                \
  "movb %%cl, %%dh\n\t"                                \
  "movw %%dx, %c[raw]+" #k "(%%esi)\n\t"               \
  "movw %%dx, %c[raw]-" #k "(%%edi)\n\t"
// The pixel pair and its partner, as many bytes before the partner of the first.
#define VESNA_TUNNEL_BLEND(k)                          \
  "movzbl %c[old]+" #k "(%%esi), %%edx\n\t"            \
  "addb %%cl, %%dl\n\t"                                \
  "movw 1024(%%ebp,%%edx,2), %%dx\n\t"                 \
  "movw %%dx, %c[old]+" #k "(%%esi)\n\t"               \
  "addb %c[old]-" #k "(%%edi), %%cl\n\t"               \
  "movw 1024(%%ebp,%%ecx,2), %%dx\n\t"                 \
  "movw %%dx, %c[old]-" #k "(%%edi)\n\t"
// A pixel pair without a partner.
#define VESNA_TUNNEL_RAW_ALONE(k)                      \
  "movb %%cl, %%dl\n\t"                                \
  "movb %%cl, %%dh\n\t"                                \
  "movw %%dx, %c[raw]+" #k "(%%esi)\n\t"
#define VESNA_TUNNEL_BLEND_ALONE(k)                    \
  "movzbl %c[old]+" #k "(%%esi), %%edx\n\t"            \
  "addb %%cl, %%dl\n\t"                                \
  "movw 1024(%%ebp,%%edx,2), %%dx\n\t"                 \
  "movw %%dx, %c[old]+" #k "(%%esi)\n\t"
#define VESNA_TUNNEL_PAIR(k) VESNA_TUNNEL_TEXEL(k) VESNA_TUNNEL_BLEND(k)
#define VESNA_TUNNEL_RAW_PAIR(k) VESNA_TUNNEL_TEXEL(k) VESNA_TUNNEL_RAW(k) VESNA_TUNNEL_BLEND(k)
// Eight texels a turn; the first turn starts at its second, as a row's run holds 8 * 20 - 1.
#define VESNA_TUNNEL_LOOP(pair)                        \
  "pushl %%ebp\n\t"                                    \
  "movl %%eax, %%ebp\n\t"                              \
  "xorl %%ecx, %%ecx\n\t"                              \
  "jmp 2f\n"                                           \
  "1:\n\t"                                             \
  pair(0)                                              \
  "2:\n\t"                                             \
  pair(2) pair(4) pair(6) pair(8) pair(10) pair(12) pair(14) \
  "addl $16, %%esi\n\t"                                \
  "subl $16, %%edi\n\t"                                \
  "cmpl 1536(%%ebp), %%esi\n\t"                        \
  "jb 1b\n\t"                                          \
  "popl %%ebp"
#define VESNA_TUNNEL_ALONE_LOOP(raw)                   \
  "pushl %%ebp\n\t"                                    \
  "movl %%eax, %%ebp\n\t"                              \
  "xorl %%ecx, %%ecx\n"                                \
  "1:\n\t"                                             \
  VESNA_TUNNEL_TEXEL(0) raw VESNA_TUNNEL_BLEND_ALONE(0) \
  "addl $2, %%esi\n\t"                                 \
  "cmpl 1536(%%ebp), %%esi\n\t"                        \
  "jb 1b\n\t"                                          \
  "popl %%ebp"
// clang-format on

constexpr int kTurnEntries = 8;
constexpr int kRunEntries = kPolarRowEntries - 1;  // columns 1-159
static_assert((kRunEntries + 1) % kTurnEntries == 0);

// Columns 1 to 159 of `row` and their partners (the partner of column 159 is column 1 of the
// partner row); the raw frame too when `raw` (it is read only after the scene's last frame).
void BlendRowAndPartner(Pass& pass, const Plane& polar, int row, bool raw) {
  const int first = row * kPolarRowEntries + 1;
  // One entry before the first, as the first turn starts at its second.
  const std::uint8_t* e = &polar[2 * first] - 2;
  const std::uint8_t* q = &polar[2 * (kHalfTurnSum - first)] + 2;
  pass.end = e + 2 * (kRunEntries + 1);
  Pass* tables = &pass;
  if (raw) {
    asm volatile(VESNA_TUNNEL_LOOP(VESNA_TUNNEL_RAW_PAIR)
                 : "+S"(e), "+D"(q), "+a"(tables)
                 : [raw] "i"(kNextPlane), [old] "i"(2 * kNextPlane)
                 : "ebx", "ecx", "edx", "memory", "cc");
  } else {
    asm volatile(VESNA_TUNNEL_LOOP(VESNA_TUNNEL_PAIR)
                 : "+S"(e), "+D"(q), "+a"(tables)
                 : [old] "i"(2 * kNextPlane)
                 : "ebx", "ecx", "edx", "memory", "cc");
  }
}
// Entries `first` to `first + count - 1` alone, without their partners.
void BlendRun(Pass& pass, const Plane& polar, int first, int count, bool raw) {
  const std::uint8_t* e = &polar[2 * first];
  pass.end = e + 2 * count;
  Pass* tables = &pass;
  if (raw) {
    asm volatile(VESNA_TUNNEL_ALONE_LOOP(VESNA_TUNNEL_RAW_ALONE(0))
                 : "+S"(e), "+a"(tables)
                 : [raw] "i"(kNextPlane), [old] "i"(2 * kNextPlane)
                 : "ebx", "ecx", "edx", "memory", "cc");
  } else {
    asm volatile(VESNA_TUNNEL_ALONE_LOOP("")
                 : "+S"(e), "+a"(tables)
                 : [old] "i"(2 * kNextPlane)
                 : "ebx", "ecx", "edx", "memory", "cc");
  }
}
#undef VESNA_TUNNEL_TEXEL
#undef VESNA_TUNNEL_RAW_ALONE
#undef VESNA_TUNNEL_BLEND_ALONE
#undef VESNA_TUNNEL_ALONE_LOOP
#undef VESNA_TUNNEL_RAW
#undef VESNA_TUNNEL_BLEND
#undef VESNA_TUNNEL_PAIR
#undef VESNA_TUNNEL_RAW_PAIR
#undef VESNA_TUNNEL_LOOP

// The blend is the same in every frame.
void FillBlend(Pass& pass) {
  for (int sum = 0; sum < 256; ++sum) {
    const auto s = static_cast<std::uint8_t>((sum >> 1) + kBlendLift);
    pass.blend[sum] = static_cast<std::uint16_t>(s << 8 | s);
  }
}

void RenderAndBlendOn386(const Tunnel& state, const Plane& texture, const Plane& polar, Pass& pass,
                         bool raw) {
  for (int angle = 0; angle < 256; ++angle) {
    const AngleEntry entry = AtAngle(state, texture, angle);
    pass.row[angle] = entry.row + entry.ripple;
  }
  constexpr int kMiddleRow = kPolarRows / 2;
  BlendRun(pass, polar, 0, kPolarRowEntries, raw);
  for (int row = 1; row < kMiddleRow; ++row) {
    const int first = row * kPolarRowEntries;
    BlendRowAndPartner(pass, polar, row, raw);
    BlendRun(pass, polar, first, 1, raw);
    BlendRun(pass, polar, kPolarEntries - first, 1, raw);
  }
  BlendRun(pass, polar, kMiddleRow * kPolarRowEntries, kPolarRowEntries, raw);
}
#endif

}  // namespace

// All but the distance depends on the angle alone, so each frame first makes a table by angle;
// the loop then costs per pixel pair two table reads, one texel and a quarter of a store.
void RenderTunnel(Tunnel& state, const Plane& polar, const Plane& texture, Plane& frame,
                  PolarSymmetry symmetry) {
  state.TunnelRotation += kRotationStep;
  state.TunnelWave += 1;
  const AngleTable table = MakeAngleTable(state, texture);
  if (symmetry == PolarSymmetry::kHalfTurn) {
    RenderHalfTurn(table, polar, frame);
  } else {
    RenderEntries(table, polar, frame, 0, kPolarEntries);
  }
}

// Only the even byte of each pair is read: both bytes of a pair always hold the same value.
void BlendTunnel(const Plane& frame, Plane& previous, Plane& screen) {
  for (int o = 0; o < kPixels; o += 2) {
    const auto s = static_cast<std::uint8_t>(((frame[o] + previous[o]) >> 1) + kBlendLift);
    screen[o] = s;
    screen[o + 1] = s;
    previous[o] = s;
    previous[o + 1] = s;
  }
}

void TunnelScene(platform::Platform& p, Tunnel& state) {
  BuildPolarTable(p.PlaneB);
  const PolarSymmetry symmetry = FindPolarSymmetry(p.PlaneB);
  GenerateTexture(p.PlaneA, state.random);
  BuildSineTable(state.SineTable);
  // Charged once every table is built: where computing takes time, theirs counts towards it.
  platform::SpendCpuTime(p, kPolarTableCycles);
#if defined(__i386__) && !defined(__SSE2__)
  Pass pass;
  FillBlend(pass);
#endif
  for (int frame = 0; frame < kTunnelFrames; ++frame) {
    const std::uint8_t scan_code = platform::WaitRetrace(p);
    BuildWobbleTable(state);
#if defined(__i386__) && !defined(__SSE2__)
    // Blended into plane D only, and shown as the next retrace begins: drawn straight to the
    // screen, the frame would be seen half new and half old.
    if (symmetry == PolarSymmetry::kHalfTurn &&
        PlanesFitThePass(p.PlaneA, p.PlaneB, p.PlaneC, p.PlaneD)) {
      state.TunnelRotation += kRotationStep;
      state.TunnelWave += 1;
      const bool last = scan_code == kEscapeScanCode || frame == kTunnelFrames - 1;
      RenderAndBlendOn386(state, p.PlaneA, p.PlaneB, pass, last);
      platform::ShowAtNextRetrace(p, p.PlaneD);
      if (scan_code == kEscapeScanCode) return;
      continue;
    }
#endif
    RenderTunnel(state, p.PlaneB, p.PlaneA, p.PlaneC, symmetry);
    BlendTunnel(p.PlaneC, p.PlaneD, p.Screen());
    if (scan_code == kEscapeScanCode) return;
  }
}

}  // namespace scenes
