// The keyboard controller's data port 60h. It holds one data byte; a code that arrives while
// the byte is unread waits in the keyboard, so codes sent while nobody reads come out one per
// read, oldest first, and with no new code the same byte is read again.
#pragma once

#include <array>
#include <cstdint>

#include "base/pc_ports.h"

namespace pc {

class KeyboardController {
 public:
  // False when the code was dropped: a full keyboard buffer drops it, as the real one beeps.
  bool Send(std::uint8_t code) {
    if (read_) {
      data_ = code;
      read_ = false;
    } else if (waiting_ < kBuffer) {
      queue_[(first_ + waiting_) % kBuffer] = code;
      ++waiting_;
    } else {
      return false;
    }
    return true;
  }
  std::uint8_t Read() {
    const std::uint8_t value = data_;
    read_ = true;
    if (waiting_ > 0) {
      data_ = queue_[first_];
      first_ = (first_ + 1) % kBuffer;
      --waiting_;
      read_ = false;
    }
    return value;
  }
  std::uint8_t Data() const { return data_; }

 private:
  static constexpr int kBuffer = 64;
  std::uint8_t data_ = 0;
  bool read_ = true;  // The power-on byte 0 counts as read.
  std::array<std::uint8_t, kBuffer> queue_{};
  int first_ = 0;
  int waiting_ = 0;
};

}  // namespace pc
