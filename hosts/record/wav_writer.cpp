/*
 * Write turns samples into little-endian bytes and counts in data_bytes_ what the file accepted;
 * Close derives the header's two size fields from that count. A recording can end early in two
 * ways, kept apart: a failed write leaves its message in file_, the size limit leaves one in
 * full_. After a failure Close trusts the length on disk instead of the count, while at the limit
 * it finishes the file normally and still returns false.
 */
#include "hosts/record/wav_writer.h"

#include "hosts/record/recording_time.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::uint64_t kRiffSizeOffset = 4;
constexpr std::uint64_t kDataSizeOffset = 40;

std::array<std::uint8_t, kHeaderSize> Header(std::uint32_t rate) {
  std::array<std::uint8_t, kHeaderSize> h{};
  auto tag = [&h](std::size_t at, const char* t) { std::copy(t, t + 4, h.begin() + at); };
  tag(0, "RIFF");  // sizes at 4 and 40 stay 0 until Close
  tag(8, "WAVE");
  tag(12, "fmt ");
  os::PutLe32(&h[16], 16);  // fmt chunk size
  os::PutLe16(&h[20], 1);   // PCM
  os::PutLe16(&h[22], 1);   // mono
  os::PutLe32(&h[24], rate);
  os::PutLe32(&h[28], rate * 2);  // bytes per second
  os::PutLe16(&h[32], 2);         // bytes per frame
  os::PutLe16(&h[34], 16);        // bits per sample
  tag(36, "data");
  return h;
}

}  // namespace

bool WavWriter::Open(const std::string& path, std::string& error, std::uint32_t rate) {
  rate_ = rate;
  data_bytes_ = 0;
  full_.clear();
  auto header = Header(rate_);
  // A pipe's reader gets the sizes streams are given, the largest there are: read to the end.
  if (file_.Open(path) && !file_.seekable()) {
    os::PutLe32(&header[kRiffSizeOffset], 0xFFFFFFFFu);
    os::PutLe32(&header[kDataSizeOffset], 0xFFFFFFFFu);
  }
  if (!file_.is_open() || !file_.Write(header.data(), header.size())) {
    error = file_.error();
    return false;
  }
  return true;
}

bool WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!full_.empty()) return false;
  // Both values are even and data_bytes_ never passes the limit, so this cannot wrap. Samples that
  // fill the room exactly still return true; the next non-empty call finds room 0 and sets full_.
  const std::uint64_t room = (max_data_bytes_ - data_bytes_) / 2;
  const bool reaches_limit = count > room;
  if (reaches_limit) count = static_cast<std::size_t>(room);
  std::array<std::uint8_t, 4096> bytes;
  while (count > 0) {
    // At most 2048 samples a turn: 5000 go out as 2048, 2048 and 904.
    const std::size_t n = std::min(count, bytes.size() / 2);
    for (std::size_t i = 0; i < n; ++i)
      os::PutLe16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
    if (!file_.Write(bytes.data(), 2 * n)) return false;
    data_bytes_ += 2 * n;
    samples += n;
    count -= n;
  }
  if (!reaches_limit) return true;
  full_ = file_.path() + ": stopped at " + SamplesAsTime(data_bytes_ / 2, rate_) +
          ", the most a WAV file holds; the file is complete up to there";
  return false;
}

bool WavWriter::PatchSizes(std::uint64_t data_bytes, bool mend) {
  std::uint8_t riff[4];
  std::uint8_t data[4];
  // 36 is the 44-byte header less the RIFF tag and this field: 1000 data bytes give 1036.
  os::PutLe32(riff, static_cast<std::uint32_t>(data_bytes + 36));
  os::PutLe32(data, static_cast<std::uint32_t>(data_bytes));
  if (mend) return file_.Mend(kRiffSizeOffset, riff, 4) && file_.Mend(kDataSizeOffset, data, 4);
  return file_.Patch(kRiffSizeOffset, riff, 4) && file_.Patch(kDataSizeOffset, data, 4);
}

bool WavWriter::Close(std::string& error) {
  if (!file_.is_open()) {
    error = file_.error();
    return error.empty();
  }
  if (!file_.error().empty()) {
    // What reached the file before the failure stays playable: whole samples, sizes to match.
    error = file_.error();
    const std::uint64_t on_disk = file_.on_disk();
    // With 1047 bytes on disk, 1003 follow the header and 1002 are kept, so the cut is at 1046.
    // The min stops a file shorter than its header from wrapping.
    const std::uint64_t data_bytes =
        (on_disk - std::min<std::uint64_t>(on_disk, kHeaderSize)) & ~std::uint64_t{1};
    if (file_.seekable() && on_disk >= kHeaderSize && file_.Cut(kHeaderSize + data_bytes) &&
        PatchSizes(data_bytes, true))
      error += "; the file is complete up to " + SamplesAsTime(data_bytes / 2, rate_);
    file_.Close();
    return false;
  }
  const bool patched = !file_.seekable() || PatchSizes(data_bytes_, false);
  // Close comes first in the condition so that the file is closed even when patching failed.
  if (!file_.Close() || !patched) {
    error = file_.error();
    return false;
  }
  error = full_;
  return full_.empty();
}

}  // namespace pc
