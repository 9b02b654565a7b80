// The trace's screen CRC, kept with the screen it was taken of: about half the intro's frames
// (its fades, its held pictures) show the screen of the frame before, and comparing the two
// costs a fraction of a CRC.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "base/pc_ports.h"
#include "trace/lines.h"

namespace pc {

class ScreenCrcCache {
 public:
  std::uint32_t Of(const FrameBuffer& screen) {
    if (last_ != nullptr && std::memcmp(last_->data(), screen.data(), kScreenBytes) == 0)
      return crc_;
    if (last_ == nullptr) last_ = std::make_unique<FrameBuffer>();
    std::memcpy(last_->data(), screen.data(), kScreenBytes);
    crc_ = trace::ScreenCrc(screen);
    return crc_;
  }

 private:
  std::unique_ptr<FrameBuffer> last_;  // the screen `crc_` is of, from the first frame on
  std::uint32_t crc_ = 0;
};

}  // namespace pc
