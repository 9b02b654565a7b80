#include "platform/plane_layout.h"

#include <new>

namespace platform {
namespace {

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

}  // namespace

std::size_t PageDistance(const void* from, const void* to) {
  return (Address(to) - Address(from)) % kPageSize;
}

void LayOutPlanes(std::span<std::uint8_t> storage, const void* anchor, std::span<Plane*> planes) {
  std::size_t shift = 0;
  if (kPlaneStagger != 0) {
    const std::size_t want = anchor == nullptr ? 0 : (Address(anchor) + kPlaneStagger) % kPageSize;
    shift = (want - Address(storage.data()) % kPageSize + kPageSize) % kPageSize;
  }
  std::uint8_t* at = storage.data() + shift;
  for (Plane*& plane : planes) {
    plane = new (at) Plane();  // value-initialised: zero-filled
    at += kPlaneStride;
  }
}

}  // namespace platform
