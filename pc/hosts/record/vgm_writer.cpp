#include "pc/hosts/record/vgm_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/opl2/chip.h"

namespace pc {
namespace {

constexpr std::size_t kHeaderSize = 0x80;
constexpr std::uint32_t kVersion = 0x151;
constexpr long kEofOffset = 0x04;
constexpr long kGd3Offset = 0x14;
constexpr long kTotalSamples = 0x18;
constexpr long kLoopOffset = 0x1C;
constexpr long kLoopSamples = 0x20;
constexpr long kDataOffset = 0x34;
constexpr long kYm3812Clock = 0x50;
constexpr std::uint8_t kWriteYm3812 = 0x5A;
constexpr std::uint8_t kWait = 0x61;
constexpr std::uint8_t kWait735 = 0x62;    // one 60 Hz frame
constexpr std::uint8_t kWait882 = 0x63;    // one 50 Hz frame
constexpr std::uint8_t kWaitShort = 0x70;  // 0x70 + n - 1 waits n = 1..16
constexpr std::uint8_t kEnd = 0x66;

std::array<std::uint8_t, kHeaderSize> Header() {
  std::array<std::uint8_t, kHeaderSize> h{};
  h[0] = 'V', h[1] = 'g', h[2] = 'm', h[3] = ' ';
  PutLe32(&h[0x08], kVersion);
  PutLe32(&h[kDataOffset], kHeaderSize - kDataOffset);  // offsets count from their own field
  PutLe32(&h[kYm3812Clock], opl2::kMasterClock);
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
  std::vector<std::uint8_t> gd3(12);
  gd3[0] = 'G', gd3[1] = 'd', gd3[2] = '3', gd3[3] = ' ';
  PutLe32(&gd3[4], 0x100);
  PutLe32(&gd3[8], static_cast<std::uint32_t>(body.size()));
  gd3.insert(gd3.end(), body.begin(), body.end());
  return gd3;
}

}  // namespace

bool VgmWriter::Open(const std::string& path, std::string& error, const Gd3Tags& tags) {
  tags_ = tags;
  position_ = 0;
  size_ = 0;
  const auto header = Header();
  if (!file_.Open(path) || !Put(header.data(), header.size())) {
    error = file_.error();
    return false;
  }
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
  const std::uint8_t end = kEnd;
  const std::vector<std::uint8_t> gd3 = Gd3(tags_);
  bool ok = WaitUntil(end_position) && Put(&end, 1);
  const std::uint64_t gd3_at = size_;
  ok = ok && Put(gd3.data(), gd3.size());
  if (ok && (size_ > 0xFFFFFFFFu || position_ > 0xFFFFFFFFu))
    ok = file_.Fail("too long for a VGM file");
  std::uint8_t field[4];
  auto patch = [&](long at, std::uint64_t v) {
    PutLe32(field, static_cast<std::uint32_t>(v));
    return file_.Patch(at, field, 4);
  };
  ok = ok && patch(kEofOffset, size_ - kEofOffset) && patch(kGd3Offset, gd3_at - kGd3Offset) &&
       patch(kTotalSamples, position_);
  // A loop needs something to repeat.
  if (loop_offset_ != 0 && position_ > loop_position_) {
    ok = ok && patch(kLoopOffset, loop_offset_ - kLoopOffset) &&
         patch(kLoopSamples, position_ - loop_position_);
  }
  if (file_.Close() && ok) return true;
  error = file_.error();
  return false;
}

// Emits the waits that take the stream from the last position to `position`, exactly.
bool VgmWriter::WaitUntil(std::uint64_t position) {
  if (position < position_) {
    return file_.Fail("write at sample " + std::to_string(position) + " comes before sample " +
                      std::to_string(position_));
  }
  std::uint64_t left = position - position_;
  while (left > 0) {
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
      PutLe16(&cmd[1], static_cast<std::uint16_t>(waited));
      n = 3;
    }
    if (!Put(cmd, n)) return false;
    left -= waited;
  }
  position_ = position;
  return true;
}

bool VgmWriter::Put(const std::uint8_t* bytes, std::size_t n) {
  if (!file_.Write(bytes, n)) return false;
  size_ += n;
  return true;
}

}  // namespace pc
