// The shelf's pictures are kept gzip-compressed in the program: a third of their size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace data {

// The bytes `packed` holds, gzip-compressed; empty when they are not gzip data.
std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> packed);

}  // namespace data
