// Where the planes sit in memory. Every kernel reads one plane while writing another (or the
// screen), and some processors guess that a load depends on an earlier store when the two
// addresses agree in their low 12 bits: a copy between buffers a few bytes apart modulo 4 KiB
// then runs many times slower. So on such a processor planes are placed on purpose: 64-byte
// aligned, and every pair, the screen included, a multiple of kPlaneStagger apart modulo 4 KiB,
// never near 0. On one without the guess (a 386) they simply follow one another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine.h"

namespace platform {

using Plane = std::array<std::uint8_t, 65536>;

inline constexpr std::size_t kPlaneStagger = pc::kStoresAliasModulo4K ? 768 : 0;
// Where planes simply follow one another, each starts at a multiple of 256 bytes, so that a
// pointer into a 256-byte row of one wraps within the row when its low byte is added to.
inline constexpr std::size_t kPlaneAlignment = kPlaneStagger == 0 ? 256 : 64;
// Up to five staggered buffers (an anchor and four planes, or five planes) keep every pair at
// least kPlaneStagger bytes from a multiple of 4 KiB apart.
inline constexpr int kMaxStaggeredPlanes = 4;
inline constexpr std::size_t kPageSize = 4096;
inline constexpr std::size_t kPlaneStride = sizeof(Plane) + kPlaneStagger;

// The bytes an arena of `planes` planes takes: with a stagger, room for the shift that puts its
// first plane in place as well.
constexpr std::size_t ArenaBytes(int planes) {
  return static_cast<std::size_t>(planes) * kPlaneStride + (kPlaneStagger == 0 ? 0 : kPageSize);
}

// The bytes from `from` to `to`, modulo 4 KiB.
std::size_t PageDistance(const void* from, const void* to);

// Makes a zero-filled plane in `storage` for each entry of `planes`. With a stagger and an
// anchor (the screen) the first plane sits kPlaneStagger past it modulo 4 KiB, each further one
// kPlaneStagger past the one before; without an anchor the first plane is where the anchor would
// be. `storage` is 64-byte aligned and ArenaBytes(planes.size()) long.
void LayOutPlanes(std::span<std::uint8_t> storage, const void* anchor, std::span<Plane*> planes);

// `count` planes (at most kCapacity) laid out by LayOutPlanes inside the arena itself: the core
// takes nothing from a heap.
template <int kCapacity = kMaxStaggeredPlanes + 1>
class PlaneArena {
 public:
  PlaneArena(int count, const void* anchor) {
    const int planes = count < kCapacity ? count : kCapacity;
    LayOutPlanes(storage_, anchor, std::span(planes_).first(static_cast<std::size_t>(planes)));
  }
  Plane& operator[](int index) const { return *planes_[static_cast<std::size_t>(index)]; }

 private:
  alignas(kPlaneAlignment) std::array<std::uint8_t, ArenaBytes(kCapacity)> storage_;
  std::array<Plane*, kCapacity> planes_{};
};

}  // namespace platform
