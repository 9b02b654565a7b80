#include "hosts/record/vgm_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "hosts/record/recording_time.h"
#include "pc/opl2/chip.h"

namespace pc {
namespace {

constexpr std::size_t kHeaderSize = 0x80;
constexpr std::uint32_t kVersion = 0x151;
constexpr std::uint64_t kEofOffset = 0x04;
constexpr std::uint64_t kGd3Offset = 0x14;
constexpr std::uint64_t kTotalSamples = 0x18;
constexpr std::uint64_t kLoopOffset = 0x1C;
constexpr std::uint64_t kLoopSamples = 0x20;
constexpr std::uint64_t kDataOffset = 0x34;
constexpr std::uint64_t kYm3812Clock = 0x50;
constexpr std::uint8_t kWriteYm3812 = 0x5A;
constexpr std::uint8_t kWait = 0x61;
constexpr std::uint8_t kWait735 = 0x62;    // one 60 Hz frame
constexpr std::uint8_t kWait882 = 0x63;    // one 50 Hz frame
constexpr std::uint8_t kWaitShort = 0x70;  // 0x70 + n - 1 waits n = 1..16
constexpr std::uint8_t kEnd = 0x66;

std::array<std::uint8_t, kHeaderSize> Header() {
  std::array<std::uint8_t, kHeaderSize> h{};
  h[0] = 'V', h[1] = 'g', h[2] = 'm', h[3] = ' ';
  os::PutLe32(&h[0x08], kVersion);
  os::PutLe32(&h[kDataOffset], kHeaderSize - kDataOffset);  // offsets count from their own field
  os::PutLe32(&h[kYm3812Clock], opl2::kMasterClock);
  return h;  // EOF, GD3 offset, total samples and any loop are filled in at Close
}

// Length of the UTF-8 sequence at text[i] with its code point, or 0 when malformed.
std::size_t DecodeUtf8(const std::string& text, std::size_t i, std::uint32_t& code_point) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  code_point = lead;
  if (lead < 0x80) return 1;
  const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length == 0 || text.size() - i < length) return 0;
  code_point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  constexpr std::uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < kShortest[length] || code_point > 0x10FFFF || surrogate) return 0;
  return length;
}

// UTF-8 to UTF-16LE, zero-terminated; malformed bytes become U+FFFD.
void AppendUtf16(const std::string& text, std::vector<std::uint8_t>& out) {
  auto unit = [&out](std::uint32_t u) {
    out.push_back(static_cast<std::uint8_t>(u));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, i, cp);
    i += length == 0 ? 1 : length;
    if (length == 0) cp = 0xFFFD;
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  unit(0);
}

std::vector<std::uint8_t> Gd3(const Gd3Tags& t) {
  std::vector<std::uint8_t> body;
  // English and Japanese names in turn; the Japanese ones are left empty.
  for (const std::string* s : {&t.track, &t.game, &t.system, &t.author}) {
    AppendUtf16(*s, body);
    AppendUtf16("", body);
  }
  for (const std::string* s : {&t.date, &t.converter, &t.notes}) AppendUtf16(*s, body);
  std::vector<std::uint8_t> gd3(12 + body.size());
  gd3[0] = 'G', gd3[1] = 'd', gd3[2] = '3', gd3[3] = ' ';
  os::PutLe32(&gd3[4], 0x100);
  os::PutLe32(&gd3[8], static_cast<std::uint32_t>(body.size()));
  std::copy(body.begin(), body.end(), gd3.begin() + 12);
  return gd3;
}

// The bytes of a file that reached the disk, read back a block at a time.
class ReadBackBytes {
 public:
  explicit ReadBackBytes(const os::OutputFile& file) : file_(file), size_(file.on_disk()) {}
  std::uint64_t size() const { return size_; }
  // False past the end, or when it cannot be read.
  bool At(std::uint64_t at, std::uint8_t& b) {
    if (at >= size_) return false;
    if (at < block_at_ || at >= block_at_ + block_.size()) {
      block_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(1 << 16, size_ - at)));
      block_at_ = at;
      if (!file_.ReadBack(at, block_.data(), block_.size())) return false;
    }
    b = block_[at - block_at_];
    return true;
  }

 private:
  const os::OutputFile& file_;
  const std::uint64_t size_;
  std::vector<std::uint8_t> block_;
  std::uint64_t block_at_ = 0;
};

// The commands after the header up to the last whole one, as a player reads them.
struct WholeCommands {
  std::uint64_t end = 0;           // the offset after the last
  std::uint64_t samples = 0;       // the samples they wait
  std::uint64_t loop_samples = 0;  // of those, from the loop offset on (0: none)
};

WholeCommands WalkWholeCommands(ReadBackBytes& bytes, std::uint64_t loop_offset) {
  std::uint64_t at = kHeaderSize;
  std::uint64_t position = 0;
  std::uint64_t loop_position = 0;
  bool loop_reached = false;
  for (std::uint8_t cmd = 0, low = 0, high = 0; bytes.At(at, cmd);) {
    if (at == loop_offset) {
      loop_reached = true;
      loop_position = position;
    }
    std::uint64_t size = 1, waited = 0;
    if (cmd == kWriteYm3812) {
      size = 3;
    } else if (cmd == kWait) {
      if (!bytes.At(at + 1, low) || !bytes.At(at + 2, high)) break;
      size = 3;
      waited = low | high << 8;
    } else if (cmd == kWait735 || cmd == kWait882) {
      waited = cmd == kWait735 ? 735 : 882;
    } else if (cmd >= kWaitShort && cmd < kWaitShort + 16) {
      waited = cmd - kWaitShort + 1u;
    } else {
      break;
    }
    if (at + size > bytes.size()) break;
    at += size;
    position += waited;
  }
  return {at, position, loop_reached ? position - loop_position : 0};
}

}  // namespace

bool VgmWriter::Open(const std::string& path, std::string& error, const Gd3Tags& tags) {
  tags_ = tags;
  position_ = 0;
  size_ = 0;
  loop_offset_ = 0;
  loop_position_ = 0;
  full_.clear();
  tail_ = 0;
  const auto header = Header();
  // The header's offsets and counts are known only at the end: a pipe gets the file whole then.
  if (!file_.Open(path, true) || !Put(header.data(), header.size())) {
    error = file_.error();
    return false;
  }
  tail_ = 1 + Gd3(tags_).size();
  return true;
}

bool VgmWriter::Write(std::uint64_t position, std::uint8_t reg, std::uint8_t value) {
  const std::uint8_t command[3] = {kWriteYm3812, reg, value};
  return WaitUntil(position) && Put(command, 3);
}

bool VgmWriter::MarkLoop(std::uint64_t position) {
  if (!WaitUntil(position)) return false;
  loop_offset_ = size_;
  loop_position_ = position;
  return true;
}

bool VgmWriter::Close(std::uint64_t end_position, std::string& error) {
  if (file_.is_open() && file_.error().empty()) {
    if (full_.empty()) WaitUntil(end_position);
    const std::uint8_t end = kEnd;
    const std::vector<std::uint8_t> gd3 = Gd3(tags_);
    const std::uint64_t gd3_at = size_ + 1;
    if (file_.error().empty() && file_.Write(&end, 1) && file_.Write(gd3.data(), gd3.size())) {
      size_ = gd3_at + gd3.size();
      PatchHeader(gd3_at);
    }
  }
  if (file_.is_open() && !file_.error().empty()) {
    error = file_.error();
    if (MendAfterFailure())
      error += "; the file is complete up to " + SamplesAsTime(position_, kSampleRate);
    file_.Close();
    return false;
  }
  if (!file_.Close()) {
    error = file_.error();
    return false;
  }
  error = full_;
  return full_.empty();
}

bool VgmWriter::PatchHeader(std::uint64_t gd3_at) {
  std::uint8_t field[4];
  auto patch = [&](std::uint64_t at, std::uint64_t v) {
    os::PutLe32(field, static_cast<std::uint32_t>(v));
    return file_.Patch(at, field, 4);
  };
  // A loop needs something to repeat.
  const bool loops = loop_offset_ != 0 && position_ > loop_position_;
  return patch(kEofOffset, size_ - kEofOffset) && patch(kGd3Offset, gd3_at - kGd3Offset) &&
         patch(kTotalSamples, position_) &&
         (!loops || (patch(kLoopOffset, loop_offset_ - kLoopOffset) &&
                     patch(kLoopSamples, position_ - loop_position_)));
}

// After a failed write: the stream that reached the file is cut after the last whole command
// and ended there (without its GD3 tag), and the header made to say so. position_ is then where
// it ends.
bool VgmWriter::MendAfterFailure() {
  if (file_.on_disk() < kHeaderSize) return false;
  ReadBackBytes bytes(file_);
  const WholeCommands whole = WalkWholeCommands(bytes, loop_offset_);
  if (!file_.Cut(whole.end)) return false;
  const std::uint8_t end = kEnd;
  const std::uint64_t eof = file_.Mend(whole.end, &end, 1) ? whole.end + 1 : whole.end;
  const bool loops = whole.loop_samples > 0;
  auto mend = [&](std::uint64_t field, std::uint64_t v) {
    std::uint8_t field_bytes[4];
    os::PutLe32(field_bytes, static_cast<std::uint32_t>(v));
    return file_.Mend(field, field_bytes, 4);
  };
  if (!mend(kEofOffset, eof - kEofOffset) || !mend(kGd3Offset, 0) ||
      !mend(kTotalSamples, whole.samples) ||
      !mend(kLoopOffset, loops ? loop_offset_ - kLoopOffset : 0) ||
      !mend(kLoopSamples, whole.loop_samples))
    return false;
  position_ = whole.samples;
  return true;
}

// The recording stops here: the most a VGM file holds.
bool VgmWriter::Full() {
  if (full_.empty())
    full_ = file_.path() + ": stopped at " + SamplesAsTime(position_, kSampleRate) +
            ", the most a VGM file holds; the file is complete up to there";
  return false;
}

// Emits the waits that take the stream from the last position to `position`, exactly, or as
// far as the limit allows.
bool VgmWriter::WaitUntil(std::uint64_t position) {
  if (!full_.empty()) return false;
  if (position < position_) {
    return file_.Fail("write at sample " + std::to_string(position) + " comes before sample " +
                      std::to_string(position_));
  }
  if (position > limits_.samples) return WaitUntil(limits_.samples) && Full();
  while (position_ < position) {
    const std::uint64_t left = position - position_;
    std::uint8_t cmd[3];
    std::size_t n = 1;
    std::uint64_t waited = left;
    if (left <= 16) {
      cmd[0] = static_cast<std::uint8_t>(kWaitShort + left - 1);
    } else if (left == 735 || left == 882) {
      cmd[0] = left == 735 ? kWait735 : kWait882;
    } else {
      waited = std::min<std::uint64_t>(left, 0xFFFF);
      cmd[0] = kWait;
      os::PutLe16(&cmd[1], static_cast<std::uint16_t>(waited));
      n = 3;
    }
    if (!Put(cmd, n)) return false;
    position_ += waited;
  }
  return true;
}

bool VgmWriter::Put(const std::uint8_t* bytes, std::size_t n) {
  if (!full_.empty()) return false;
  if (size_ + n + tail_ > limits_.bytes) return Full();
  if (!file_.Write(bytes, n)) return false;
  size_ += n;
  return true;
}

}  // namespace pc
