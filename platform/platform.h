// The platform layer's shared data and every operation the intro uses to touch the machine:
// video mode, retrace, palette DAC, OPL2, timer hook, DOS; and the palette, picture and plane
// operations the scenes share. Everything here reaches the PC through ports, vectors, the
// BIOS/DOS services and plain stores to Screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/pc_ports.h"
#include "data/builtin.h"

// The machine the intro runs on, found on the build's include path: the emulated PC of pc/
// natively, the real one of dos/ in VESNA.EXE. Both answer at the ports of base/pc_ports.h.
#include "machine.h"
#include "platform/plane_layout.h"

namespace music {
struct Player;
}

namespace platform {

// 256 entries of R, G, B, each 0-63.
using Palette = std::array<std::uint8_t, 768>;

inline constexpr int kWidth = pc::kScreenWidth;
inline constexpr int kHeight = pc::kScreenHeight;
inline constexpr int kPixels = pc::kScreenBytes;
// The one key the scenes listen for.
using pc::kEscapeScanCode;

struct Platform {
  explicit Platform(pc::Machine& m) : machine(m), planes(4, m.Screen().data()) {}

  pc::Machine& machine;
  music::Player* player = nullptr;  // ticked by TimerIsr

  PlaneArena<4> planes;  // staggered against the screen; 64 KiB work buffers with 16-bit offsets
  Plane& PlaneA = planes[0];
  Plane& PlaneB = planes[1];
  Plane& PlaneC = planes[2];
  Plane& PlaneD = planes[3];
  Palette TargetPalette{};
  Palette CurrentPalette{};
  pc::Vector SavedTimerVector{};
  std::uint8_t SavedPicMask = 0;
  std::span<const std::uint8_t> Picture = data::Picture();  // the BMP ShowPicture reads
  const Plane* NextFrame = nullptr;  // what WaitRetrace copies to the screen, if anything

  Plane& Screen() { return machine.Screen(); }
};

// --- hardware access ---
void SetGraphicsMode(Platform& p);
void SetTextMode(Platform& p);
std::uint8_t WaitRetrace(Platform& p);
// WaitRetrace with interrupts left disabled: a timer tick due meanwhile waits for the caller's
// Sti.
std::uint8_t CatchRetrace(Platform& p);
// WaitRetrace, then `draw` run at once, before any timer tick due meanwhile runs: drawing on the
// screen that starts as the retrace begins keeps ahead of the lines the display draws.
template <class Draw>
std::uint8_t WaitRetraceAndDraw(Platform& p, Draw draw) {
  const std::uint8_t scan_code = CatchRetrace(p);
  draw();
  p.machine.Sti();
  return scan_code;
}
// WaitRetrace, then `frame` copied to the screen at once, before any timer tick due meanwhile
// runs: the copy is ahead of the first line drawn.
std::uint8_t WaitRetraceAndShow(Platform& p, const Plane& frame);
// WaitRetrace, then `palette` written to the DAC, all of it before any tick due meanwhile runs.
std::uint8_t WaitRetraceAndWritePalette(Platform& p, const Palette& palette);
// Has the next WaitRetrace copy `frame` to the screen as soon as the retrace has begun, before
// it reads the key: the whole frame is in place before the first line of it is drawn. For a
// processor that takes longer to compute a frame than a retrace lasts; the emulated PC records
// the screen at the retrace's first moment, so there frames go to the screen directly.
void ShowAtNextRetrace(Platform& p, const Plane& frame);
void ReadPalette(Platform& p, Palette& buffer);
void WritePalette(Platform& p, const Palette& buffer);
void WriteDac(Platform& p, std::uint8_t first_entry, std::span<const std::uint8_t> components);
void WriteOpl(Platform& p, std::uint8_t reg, std::uint8_t value);
void TimerHook(Platform& p);
void TimerUnhook(Platform& p);
void TimerIsr(void* platform);
void PrintDollarString(Platform& p, const std::uint8_t* text);
void ExitProgram(Platform& p, std::uint8_t code);
// Lets `cycles` of the 386's time pass, as a computation of that cost would.
void SpendCpuTime(Platform& p, std::uint64_t cycles);

// --- palette, picture and planes ---
void ConvertBmpPalette(const std::uint8_t* source_entries, Palette& destination);
void ShowPicture(Platform& p);
void CopyPictureToPlaneC(Platform& p);
// Fades the DAC to TargetPalette, a step a retrace; `then_clear`, if given, is cleared in the
// last retrace, where the colours have reached the target: after a fade to black, unseen.
void FadePalette(Platform& p, Plane* then_clear = nullptr);
bool FadeStep(Platform& p);
void BlankPalette(Platform& p);
void ClearPlane(Plane& plane);

}  // namespace platform
