#include "data/shelf_inflate.h"

#include <zlib.h>

namespace data {

std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> packed) {
  constexpr int kGzipWindow = 16 + MAX_WBITS;  // a gzip header round the deflate data
  constexpr std::size_t kStep = 64 * 1024;
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) return {};
  std::vector<std::uint8_t> out;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    out.resize(out.size() + kStep);
    stream.next_out = out.data() + stream.total_out;
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    status = inflate(&stream, Z_NO_FLUSH);
  }
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::vector<std::uint8_t>();
}

}  // namespace data
