#include "pc/hosts/record/wav_writer.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr long kRiffSizeOffset = 4;
constexpr long kDataSizeOffset = 40;
// The RIFF size field must hold the data plus the 36 header bytes after it; whole samples only.
constexpr std::uint64_t kMaxDataBytes = (0xFFFFFFFFu - 36) & ~1u;

std::array<std::uint8_t, kHeaderSize> Header() {
  std::array<std::uint8_t, kHeaderSize> h{};
  auto tag = [&h](std::size_t at, const char* t) { std::copy(t, t + 4, h.begin() + at); };
  tag(0, "RIFF");  // sizes at 4 and 40 stay 0 until Close
  tag(8, "WAVE");
  tag(12, "fmt ");
  PutLe32(&h[16], 16);  // fmt chunk size
  PutLe16(&h[20], 1);   // PCM
  PutLe16(&h[22], 1);   // mono
  PutLe32(&h[24], WavWriter::kSampleRate);
  PutLe32(&h[28], WavWriter::kSampleRate * 2);  // bytes per second
  PutLe16(&h[32], 2);                           // bytes per frame
  PutLe16(&h[34], 16);                          // bits per sample
  tag(36, "data");
  return h;
}

}  // namespace

bool WavWriter::Open(const std::string& path, std::string& error) {
  data_bytes_ = 0;
  const auto header = Header();
  if (!file_.Open(path) || !file_.Write(header.data(), header.size())) {
    error = file_.error();
    return false;
  }
  return true;
}

bool WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (count > (kMaxDataBytes - data_bytes_) / 2) return file_.Fail("too long for a WAV file");
  std::array<std::uint8_t, 4096> bytes;
  while (count > 0) {
    const std::size_t n = std::min(count, bytes.size() / 2);
    for (std::size_t i = 0; i < n; ++i)
      PutLe16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
    if (!file_.Write(bytes.data(), 2 * n)) return false;
    data_bytes_ += 2 * n;
    samples += n;
    count -= n;
  }
  return true;
}

bool WavWriter::Close(std::string& error) {
  std::uint8_t riff[4];
  std::uint8_t data[4];
  PutLe32(riff, static_cast<std::uint32_t>(data_bytes_ + 36));
  PutLe32(data, static_cast<std::uint32_t>(data_bytes_));
  const bool ok = file_.Patch(kRiffSizeOffset, riff, 4) && file_.Patch(kDataSizeOffset, data, 4);
  if (file_.Close() && ok) return true;
  error = file_.error();
  return false;
}

}  // namespace pc
