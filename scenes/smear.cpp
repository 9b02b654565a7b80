// Each new value waits for the one just left of it, so done pixel by pixel the pass is one long
// chain of dependent steps. It is done instead a block at a time, as runs of 8 pixels worked side
// by side in the lanes of a vector, 16 or 32 runs a block, each run started from a guess:
//
// Every run is first stepped from 0, and its last value is taken as where the next run starts.
// Then every run is stepped from that start, the first from the true value left of the block.
// When each run ends on the value the next one was started from, every start was right (the
// first is, and each later one is what the run before it truly ended on) and the block is done;
// otherwise the runs are stepped again from the ends just found, which settles at least one more
// run each time. A run's end mostly does not depend on its start at all: within three steps any
// two starts come within 1 of each other, and mostly meet.
//
// The lanes add modulo 256, which is the hearts' rule. The logo's sums do not wrap: its blocks
// are taken only while every value is at most 63, which keeps every sum below 256 and every new
// value at most 63; other blocks, and the pixels after the last whole block, are done pixel by
// pixel.
//
// The vector type is the compiler's generic one: 16 bytes on SSE2 and in WebAssembly, 32 where an
// x86-64 processor has AVX2 (the same code, built a second time for that unit and chosen when the
// program runs), plain bytes where there is no vector unit.
#include "scenes/smear.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/platform.h"

namespace scenes {
namespace {

using platform::kWidth;

// A 386 or 486 has no vector unit: its lanes would be stepped one byte at a time, slower than
// the plain pass and several times its code.
#if defined(__i386__) && !defined(__SSE2__)
constexpr bool kVectorUnit = false;
#else
constexpr bool kVectorUnit = true;
#endif
// An x86-64 processor may have AVX2, asked when the program runs (a DOS or browser build never).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VESNA_SMEAR_WIDE 1
#else
#define VESNA_SMEAR_WIDE 0
#endif

// Every helper below is inlined into the pass of one vector width, so 32-byte vectors never
// cross a call and the calling convention of a build without AVX does not matter (the compiler
// says where it would, at the end of the file).
#pragma GCC diagnostic ignored "-Wpsabi"
#define VESNA_INLINE [[gnu::always_inline]] inline

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
template <class Bytes>
constexpr int kLanes = sizeof(Bytes);

constexpr int kRun = 8;    // pixels a run, and vectors a block
constexpr int kHalf = 16;  // bytes the interleaving keeps apart
// Interleaving vectors i and i + 4 of eight is a rotation of the seven bits of a byte's place in
// 16-byte halves: four rounds bring the runs' j-th bytes together in vector j, three more bring
// them back.
constexpr int kToLanes = 4;
constexpr int kFromLanes = 3;
constexpr std::uint8_t kFastLimit = 63;

template <class Bytes>
VESNA_INLINE Bytes Load(const std::uint8_t* p) {
  Bytes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class Bytes>
VESNA_INLINE void Store(std::uint8_t* p, Bytes v) {
  std::memcpy(p, &v, sizeof v);
}

template <class Bytes>
VESNA_INLINE Bytes Max(Bytes a, Bytes b) {
  return a > b ? a : b;
}

// Whether any byte is not 0: a 32-byte vector folded into 16 bytes, then two words.
template <class Bytes>
VESNA_INLINE bool AnyLane(Bytes v) {
  if constexpr (sizeof(Bytes) == 32) {
    const Bytes16 low =
        __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const Bytes16 high = __builtin_shufflevector(v, v, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                                 27, 28, 29, 30, 31);
    return AnyLane(low | high);
  } else {
    std::uint64_t words[2];
    std::memcpy(words, &v, sizeof words);
    return (words[0] | words[1]) != 0;
  }
}

// The lanes carry every value raised by the decay, and the sums come less the decay, so the step
// max(0, average - decay) becomes max(average, decay) and the chain from pixel to pixel is four
// instructions; the decay comes off again where a value is stored.
template <class Bytes>
VESNA_INLINE Bytes Step(Bytes sum_less_decay, Bytes raised_left, Bytes decay) {
  constexpr Bytes kLowSix = Bytes{} + 63;  // the bits a byte keeps shifted right by 2
  return Max(((sum_less_decay + raised_left) >> 2) & kLowSix, decay);
}

// Byte i of the low (high) interleave of a and b, within 16-byte halves.
constexpr int Interleaved(int lanes, int i, bool high) {
  const int in_half = i % kHalf;
  return (in_half % 2 == 1 ? lanes : 0) + i - in_half + in_half / 2 + (high ? kHalf / 2 : 0);
}

template <class Bytes, std::size_t... i>
VESNA_INLINE Bytes InterleaveLow(Bytes a, Bytes b, std::index_sequence<i...>) {
  return __builtin_shufflevector(a, b, Interleaved(kLanes<Bytes>, i, false)...);
}

template <class Bytes, std::size_t... i>
VESNA_INLINE Bytes InterleaveHigh(Bytes a, Bytes b, std::index_sequence<i...>) {
  return __builtin_shufflevector(a, b, Interleaved(kLanes<Bytes>, i, true)...);
}

template <class Bytes>
VESNA_INLINE void Interleave(Bytes (&m)[kRun], int rounds) {
  constexpr auto lanes = std::make_index_sequence<kLanes<Bytes>>();
  for (int round = 0; round < rounds; ++round) {
    Bytes t[kRun];
    for (int i = 0; i < kRun / 2; ++i) {
      t[2 * i] = InterleaveLow<Bytes>(m[i], m[i + 4], lanes);
      t[2 * i + 1] = InterleaveHigh<Bytes>(m[i], m[i + 4], lanes);
    }
    std::memcpy(m, t, sizeof t);
  }
}

// A block of 32 lanes is two blocks of 16, one in each half. Loaded and stored in place order,
// vector m holds pixels 32 m to 32 m + 31; the block's vector k holds pixels 16 k to 16 k + 15
// in its low half and 128 more in its high half.
template <class Bytes>
VESNA_INLINE Bytes Halves(Bytes a, Bytes b, bool high) {
  static_assert(kLanes<Bytes> == 32);
  return high ? __builtin_shufflevector(a, b, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                        29, 30, 31, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
                                        60, 61, 62, 63)
              : __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                        32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                                        47);
}

template <class Bytes>
VESNA_INLINE void FromPlaceOrder(Bytes (&m)[kRun]) {
  if constexpr (kLanes<Bytes> == 32) {
    Bytes t[kRun];
    for (int i = 0; i < kRun / 2; ++i) {
      t[2 * i] = Halves(m[i], m[i + 4], false);
      t[2 * i + 1] = Halves(m[i], m[i + 4], true);
    }
    std::memcpy(m, t, sizeof t);
  }
}

template <class Bytes>
VESNA_INLINE void ToPlaceOrder(Bytes (&m)[kRun]) {
  if constexpr (kLanes<Bytes> == 32) {
    Bytes t[kRun];
    for (int i = 0; i < kRun / 2; ++i) {
      t[i] = Halves(m[2 * i], m[2 * i + 1], false);
      t[i + 4] = Halves(m[2 * i], m[2 * i + 1], true);
    }
    std::memcpy(m, t, sizeof t);
  }
}

// Lane r takes lane r - 1 of `ends`, lane 0 takes `left`: where each run starts. 32 lanes shift
// a half at a time, each half's first lane from the byte before it; 16 shift the whole register
// (SSE2 has no byte shift across two registers).
template <class Bytes, std::size_t... i>
VESNA_INLINE Bytes ShiftIn(Bytes ends, std::uint8_t left, std::index_sequence<i...>) {
  if constexpr (kLanes<Bytes> == 32) {
    Bytes before{};  // in the last lane of each half, the byte before the half
    before[kHalf - 1] = left;
    before = Halves(before, ends, false);
    return __builtin_shufflevector(
        before, ends, (i % kHalf == 0 ? int{i} + kHalf - 1 : kLanes<Bytes> + int{i} - 1)...);
  } else {
    return __builtin_shufflevector(Bytes{}, ends, (i == 0 ? 0 : kLanes<Bytes> + int{i} - 1)...) |
           Bytes{left};
  }
}

template <class Bytes>
VESNA_INLINE Bytes StartsOfRuns(Bytes ends, std::uint8_t left) {
  return ShiftIn<Bytes>(ends, left, std::make_index_sequence<kLanes<Bytes>>());
}

// The three neighbours of each pixel that are known before the block is worked, less the decay,
// in the lanes' order (sums[j]: the j-th sum of every run); false when the sums would wrap where
// the rule does not.
template <class Bytes, bool kWraps>
VESNA_INLINE bool SumOuterNeighbours(const std::uint8_t* block, Bytes decay, Bytes (&sums)[kRun]) {
  Bytes bits{};
  for (int m = 0; m < kRun; ++m) {
    const std::uint8_t* p = block + m * kLanes<Bytes>;
    const Bytes up = Load<Bytes>(p - kWidth);
    const Bytes right = Load<Bytes>(p + 1);
    const Bytes down = Load<Bytes>(p + kWidth);
    if constexpr (!kWraps) bits |= up | right | down;
    sums[m] = up + right + down - decay;
  }
  FromPlaceOrder(sums);
  Interleave(sums, kToLanes);
  return kWraps || !AnyLane(bits & static_cast<std::uint8_t>(~kFastLimit));
}

// A row is 40 runs: with 32 a block, the upper neighbours of runs 8-31 are runs 0-23 of the
// block before, those of runs 0-7 runs 24-31 of the one before that. Taken from those blocks'
// new values (raised, in the lanes' order) rather than from the plane, a block's sums wait for
// the block before one step at a time, as its values come, not for all of it to be stored.
template <class Bytes>
VESNA_INLINE Bytes FortyRunsBack(Bytes two_back, Bytes one_back) {
  static_assert(kLanes<Bytes> == 32);
  return __builtin_shufflevector(two_back, one_back, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                                 53, 54, 55);
}

template <bool kWraps>
VESNA_INLINE bool SumWithHeldUpper(const std::uint8_t* block, Bytes32 decay,
                                   const Bytes32 (&two_back)[kRun], const Bytes32 (&one_back)[kRun],
                                   Bytes32 (&sums)[kRun]) {
  Bytes32 bits{};
  for (int m = 0; m < kRun; ++m) {
    const std::uint8_t* p = block + m * kLanes<Bytes32>;
    const Bytes32 right = Load<Bytes32>(p + 1);
    const Bytes32 down = Load<Bytes32>(p + kWidth);
    if constexpr (!kWraps) bits |= right | down;
    sums[m] = right + down - decay - decay;  // the upper neighbour comes raised by the decay
  }
  FromPlaceOrder(sums);
  Interleave(sums, kToLanes);
  for (int j = 0; j < kRun; ++j) sums[j] += FortyRunsBack(two_back[j], one_back[j]);
  return kWraps || !AnyLane(bits & static_cast<std::uint8_t>(~kFastLimit));
}

// A block's sums, the upper neighbours from the last two blocks where they were worked
// block-wise (`held`, the newest at blocks_held - 1).
template <class Bytes, bool kWraps>
VESNA_INLINE bool SumBlock(const std::uint8_t* block, Bytes decay, const Bytes (&held)[2][kRun],
                           int blocks_held, Bytes (&sums)[kRun]) {
  if constexpr (kLanes<Bytes> == 32) {
    if (blocks_held >= 2) {
      return SumWithHeldUpper<kWraps>(block, decay, held[blocks_held % 2],
                                      held[(blocks_held - 1) % 2], sums);
    }
  }
  return SumOuterNeighbours<Bytes, kWraps>(block, decay, sums);
}

template <class Bytes>
VESNA_INLINE void StepRuns(Bytes starts, const Bytes (&sums)[kRun], Bytes decay,
                           Bytes (&values)[kRun]) {
  Bytes v = starts;
  for (int j = 0; j < kRun; ++j) values[j] = v = Step(sums[j], v, decay);
}

// Works one block of 8 lanes' pixels after a pixel whose new value is `left`; leaves the new
// values raised, in the lanes' order, in `raised` and returns the block's last new value.
template <class Bytes>
VESNA_INLINE std::uint8_t SmearBlock(std::uint8_t* block, std::uint8_t left,
                                     const Bytes (&sums)[kRun], Bytes decay, std::uint8_t* copy,
                                     Bytes (&raised)[kRun]) {
  Bytes from_zero = decay;
  for (const Bytes& s : sums) from_zero = Step(s, from_zero, decay);

  const auto raised_left = static_cast<std::uint8_t>(left + decay[0]);
  for (Bytes starts = StartsOfRuns(from_zero, raised_left);;) {
    StepRuns(starts, sums, decay, raised);
    const Bytes next = StartsOfRuns(raised[kRun - 1], raised_left);
    if (!AnyLane(next ^ starts)) break;
    starts = next;
  }
  Bytes values[kRun];
  for (int j = 0; j < kRun; ++j) values[j] = raised[j] - decay;
  const std::uint8_t last = values[kRun - 1][kLanes<Bytes> - 1];
  Interleave(values, kFromLanes);
  ToPlaceOrder(values);
  for (int m = 0; m < kRun; ++m) {
    Store(block + m * kLanes<Bytes>, values[m]);
    if (copy != nullptr) Store(copy + m * kLanes<Bytes>, values[m]);
  }
  return last;
}

std::uint8_t PixelStep(const std::uint8_t* here, std::uint8_t left, SmearRule rule) {
  int sum = here[1] + here[-kWidth] + here[kWidth] + left;
  if (rule.byte_sum) sum &= 255;
  const int average = sum >> 2;
  return static_cast<std::uint8_t>(average > rule.decay ? average - rule.decay : 0);
}

// Smears whole blocks from offset `o` on while they fit before `end`; returns the offset after
// the last.
template <class Bytes, bool kWraps>
VESNA_INLINE int SmearBlocks(std::uint8_t* image, int o, int end, SmearRule rule,
                             std::uint8_t* copy) {
  constexpr int kBlock = kLanes<Bytes> * kRun;
  const Bytes decay = Bytes{} + rule.decay;
  std::uint8_t left = image[o - 1];
  Bytes held[2][kRun];  // new values of the last two blocks, raised, in the lanes' order
  int blocks_held = 0;
  for (; o + kBlock <= end; o += kBlock) {
    Bytes sums[kRun];
    if ((kWraps || left <= kFastLimit) &&
        SumBlock<Bytes, kWraps>(&image[o], decay, held, blocks_held, sums)) {
      left = SmearBlock<Bytes>(&image[o], left, sums, decay, copy == nullptr ? nullptr : &copy[o],
                               held[blocks_held % 2]);
      ++blocks_held;
    } else {
      SmearPixelByPixel(image, o, o + kBlock, rule, copy);
      left = image[o + kBlock - 1];
      blocks_held = 0;
    }
  }
  return o;
}

template <bool kWraps>
void SmearNarrow(std::uint8_t* image, int begin, int end, SmearRule rule, std::uint8_t* copy) {
  const int o = SmearBlocks<Bytes16, kWraps>(image, begin, end, rule, copy);
  SmearPixelByPixel(image, o, end, rule, copy);
}

#if VESNA_SMEAR_WIDE
// Blocks of 32 runs, then one of 16 where it fits.
template <bool kWraps>
__attribute__((target("avx2"))) void SmearWide(std::uint8_t* image, int begin, int end,
                                               SmearRule rule, std::uint8_t* copy) {
  int o = SmearBlocks<Bytes32, kWraps>(image, begin, end, rule, copy);
  o = SmearBlocks<Bytes16, kWraps>(image, o, end, rule, copy);
  SmearPixelByPixel(image, o, end, rule, copy);
}

bool HasWideUnit() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
bool HasWideUnit() {
  return false;
}
#endif

#if defined(__i386__) && !defined(__SSE2__)
// Four pixels at `k` bytes past the turn's first: the three neighbours known before the step
// (right, upper, lower) added a double word at a time, four sums that fit their bytes as every
// value is at most 63; each step then one byte added to the left value, one look-up of average
// less decay and one store. The upper neighbours and the stores are `out` bytes on, in the
// plane that receives the new values.
// clang-format off
#define VESNA_SMEAR_SUMS(k)                                         \
  "movl " #k "+1(%[at],%[to_end]), %[sums]\n\t"                     \
  "addl " #k "+%c[out]-%c[row](%[at],%[to_end]), %[sums]\n\t"       \
  "addl " #k "+%c[row](%[at],%[to_end]), %[sums]\n\t"
#define VESNA_SMEAR_STEPS(k)                                        \
  "addb %b[sums], %b[left]\n\t"                                     \
  "movb (%[step],%[left]), %b[left]\n\t"                            \
  "movb %b[left], " #k "+%c[out](%[at],%[to_end])\n\t"              \
  "addb %h[sums], %b[left]\n\t"                                     \
  "movb (%[step],%[left]), %b[left]\n\t"                            \
  "movb %b[left], " #k "+1+%c[out](%[at],%[to_end])\n\t"            \
  "shrl $16, %[sums]\n\t"                                           \
  "addb %b[sums], %b[left]\n\t"                                     \
  "movb (%[step],%[left]), %b[left]\n\t"                            \
  "movb %b[left], " #k "+2+%c[out](%[at],%[to_end])\n\t"            \
  "addb %h[sums], %b[left]\n\t"                                     \
  "movb (%[step],%[left]), %b[left]\n\t"                            \
  "movb %b[left], " #k "+3+%c[out](%[at],%[to_end])\n\t"
// Where the four sums and the left value are all below 4, every new value is 0 (the decay is at
// least 1), and the four are stored as one double word. Most of a dark part follows a dark
// group, whose left value is 0: so each group has two entries, one after a dark group, which
// tests the sums alone (six instructions for the four pixels), and one after a lit group, which
// tests the left value too. A dark group goes on into the next group's first entry, a lit one
// into its second.
#define VESNA_SMEAR_AFTER_DARK(k, lit)                              \
  VESNA_SMEAR_SUMS(k)                                               \
  "testl $0xFCFCFCFC, %[sums]\n\t"                                 \
  "jnz " #lit "f\n\t"                                               \
  "movl $0, " #k "+%c[out](%[at],%[to_end])\n"
#define VESNA_SMEAR_AFTER_LIT(k, lit, next_dark)                    \
  VESNA_SMEAR_SUMS(k)                                               \
  "testl $0xFCFCFCFC, %[sums]\n\t"                                 \
  "jnz " #lit "f\n\t"                                               \
  "cmpb $4, %b[left]\n\t"                                          \
  "jae " #lit "f\n\t"                                               \
  "movl $0, " #k "+%c[out](%[at],%[to_end])\n\t"                    \
  "xorl %[left], %[left]\n\t"                                       \
  "jmp " #next_dark "b\n"
// clang-format on

std::array<std::uint8_t, 256> StepTable(SmearRule rule) {
  std::array<std::uint8_t, 256> step;
  for (int sum = 0; sum < 256; ++sum) {
    const int average = sum >> 2;
    step[sum] = static_cast<std::uint8_t>(average > rule.decay ? average - rule.decay : 0);
  }
  return step;
}

// The pass in the instructions of a 386, where each one counts: about four and a half a lit
// pixel and one and a half a dark one, sixteen pixels a turn of the loop, the new values `kOut`
// bytes on (0: in place). Offsets [begin, end), a multiple of 16 pixels; every value in reach at
// most 63; the decay at least 1. Labels 4k, 5k and 6k are group k's entry after a dark group,
// its entry after a lit one, and its steps.
template <std::ptrdiff_t kOut>
void SmearOn386(std::uint8_t* image, int begin, int end, SmearRule rule) {
  const std::array<std::uint8_t, 256> step = StepTable(rule);
  std::uint8_t* at = image + end;  // counted from the end, so the index runs up to 0
  auto to_end = static_cast<std::uint32_t>(begin - end);
  std::uint32_t left = image[begin - 1 + kOut];
  std::uint32_t sums;
  // clang-format off
  asm volatile(
      "jmp 50f\n"
      "40:\n\t" VESNA_SMEAR_AFTER_DARK(0, 60)
      "44:\n\t" VESNA_SMEAR_AFTER_DARK(4, 64)
      "48:\n\t" VESNA_SMEAR_AFTER_DARK(8, 68)
      "412:\n\t" VESNA_SMEAR_AFTER_DARK(12, 612)
      "7:\n\t"
      "addl $16, %[to_end]\n\t"
      "jnz 40b\n\t"
      "jmp 9f\n"
      "50:\n\t" VESNA_SMEAR_AFTER_LIT(0, 60, 44)
      "60:\n\t" VESNA_SMEAR_STEPS(0)
      "54:\n\t" VESNA_SMEAR_AFTER_LIT(4, 64, 48)
      "64:\n\t" VESNA_SMEAR_STEPS(4)
      "58:\n\t" VESNA_SMEAR_AFTER_LIT(8, 68, 412)
      "68:\n\t" VESNA_SMEAR_STEPS(8)
      "512:\n\t" VESNA_SMEAR_AFTER_LIT(12, 612, 7)
      "612:\n\t" VESNA_SMEAR_STEPS(12)
      "addl $16, %[to_end]\n\t"
      "jnz 50b\n"
      "9:"
      : [to_end] "+r"(to_end), [left] "+Q"(left), [sums] "=&Q"(sums)
      : [at] "r"(at), [step] "r"(step.data()), [row] "i"(kWidth), [out] "i"(kOut)
      : "memory", "cc");
  // clang-format on
}
#undef VESNA_SMEAR_SUMS
#undef VESNA_SMEAR_STEPS
#undef VESNA_SMEAR_AFTER_DARK
#undef VESNA_SMEAR_AFTER_LIT

// The planes of VESNA.EXE lie one after another: the logo's copy is the plane after its image.
constexpr std::ptrdiff_t kNextPlane = 65536;

// Straight into the plane after the image, so the copy needs no second pass; only the first
// row's upper neighbours are in the image alone, so that row is smeared in place and copied.
void SmearIntoNextPlane(std::uint8_t* image, int begin, int end, SmearRule rule) {
  SmearOn386<0>(image, begin, begin + kWidth, rule);
  std::memcpy(image + kNextPlane + begin, image + begin, kWidth);
  SmearOn386<kNextPlane>(image, begin + kWidth, end, rule);
}
#endif

}  // namespace

void SmearPixelByPixel(std::uint8_t* image, int begin, int end, SmearRule rule,
                       std::uint8_t* copy) {
  std::uint8_t left = image[begin - 1];
  for (int o = begin; o < end; ++o) {
    left = PixelStep(&image[o], left, rule);
    image[o] = left;
    if (copy != nullptr) copy[o] = left;
  }
}

bool SmearWidthAvailable(SmearWidth width) {
  switch (width) {
    case SmearWidth::kBytes:
      return true;
    case SmearWidth::kVector16:
      return kVectorUnit;
    case SmearWidth::kVector32:
      return kVectorUnit && HasWideUnit();
  }
  return false;
}

void SmearInPlace(std::uint8_t* image, int begin, int end, SmearRule rule, std::uint8_t* copy) {
#if defined(__i386__) && !defined(__SSE2__)
  const int whole = begin + (end - begin) / 16 * 16;
  if (copy == image + kNextPlane && whole == end && end - begin > kWidth) {
    SmearIntoNextPlane(image, begin, end, rule);
    return;
  }
  if (whole > begin) SmearOn386<0>(image, begin, whole, rule);
  SmearPixelByPixel(image, whole, end, rule);
  if (copy != nullptr)
    std::memcpy(copy + begin, image + begin, static_cast<std::size_t>(end - begin));
#else
  const SmearWidth widest = SmearWidthAvailable(SmearWidth::kVector32)   ? SmearWidth::kVector32
                            : SmearWidthAvailable(SmearWidth::kVector16) ? SmearWidth::kVector16
                                                                         : SmearWidth::kBytes;
  SmearInPlaceWith(widest, image, begin, end, rule, copy);
#endif
}

void SmearInPlaceWith(SmearWidth width, std::uint8_t* image, int begin, int end, SmearRule rule,
                      std::uint8_t* copy) {
  if (!SmearWidthAvailable(width)) width = SmearWidth::kBytes;
  switch (width) {
    case SmearWidth::kBytes:
      return SmearPixelByPixel(image, begin, end, rule, copy);
    case SmearWidth::kVector16:
      if (!kVectorUnit) return;  // never so: keeps the vector code out of a 386's program
      return rule.byte_sum ? SmearNarrow<true>(image, begin, end, rule, copy)
                           : SmearNarrow<false>(image, begin, end, rule, copy);
    case SmearWidth::kVector32:
#if VESNA_SMEAR_WIDE
      return rule.byte_sum ? SmearWide<true>(image, begin, end, rule, copy)
                           : SmearWide<false>(image, begin, end, rule, copy);
#else
      return;
#endif
  }
}

}  // namespace scenes
