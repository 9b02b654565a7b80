// The browser's modules carry no packed pictures, and no zlib to unpack them.
#include "data/shelf_inflate.h"

namespace data {

std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t>) {
  return {};
}

}  // namespace data
