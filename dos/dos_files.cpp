#include "dos/dos_files.h"

#include "dos/real_mode.h"

namespace dos {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// INT 21h with DS:DX at `pointer`. Returns AX; `failed` is the carry flag.
std::uint16_t CallWithBuffer(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx,
                             const void* pointer, bool& failed) {
  const FarAddress far = ToFar(pointer);
  std::uint8_t carry;
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w[segment], %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds\n\t"
      "setc %[carry]"
      : "+a"(ax), [carry] "=qm"(carry)
      : "b"(bx), "c"(cx), "d"(far.offset), [segment] "r"(far.segment)
      : "memory", "cc");
  failed = carry != 0;
  return ax;
}

}  // namespace

int CreateFile(const char* name) {
  bool failed = false;
  const std::uint16_t handle = CallWithBuffer(0x3C00, 0, 0, name, failed);
  return failed ? -1 : handle;
}

bool WriteFile(int handle, const void* bytes, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  while (size > 0) {
    const std::uint16_t piece = size > 0x8000 ? 0x8000 : static_cast<std::uint16_t>(size);
    bool failed = false;
    const std::uint16_t written =
        CallWithBuffer(0x4000, static_cast<std::uint16_t>(handle), piece, at, failed);
    if (failed || written != piece) return false;
    at += piece;
    size -= piece;
  }
  return true;
}

void CloseFile(int handle) {
  std::uint16_t ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax) : "b"(static_cast<std::uint16_t>(handle)) : "memory", "cc");
}

namespace {

void Print(int handle, const char* text) {
  std::size_t size = 0;
  while (text[size] != 0) ++size;
  WriteFile(handle, text, size);
}

}  // namespace

void PrintText(const char* text) {
  Print(kStandardOutput, text);
}

void PrintMessage(const char* text) {
  Print(kStandardError, text);
}

}  // namespace dos
