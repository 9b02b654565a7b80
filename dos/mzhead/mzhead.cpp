// vesna_mzhead IMAGE EXE: puts a DOS MZ header in front of a flat program image. The image
// starts with its layout, four little-endian 32-bit words: image bytes, memory bytes (image
// and zeroed memory), entry offset, stack top. The program runs in one segment, relative to
// its load segment, so the header needs no relocations.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kHeaderBytes = 32;
constexpr std::uint32_t kLargestProgram = 560 * 1024;  // leaves room for DOS in 640 KiB

struct Layout {
  std::uint32_t image_bytes;
  std::uint32_t memory_bytes;
  std::uint32_t entry;
  std::uint32_t stack_top;
};

std::uint32_t Word32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// An empty text when the layout is sound, else what is wrong with it.
std::string Check(const Layout& l, std::size_t file_bytes) {
  if (l.image_bytes != file_bytes) return "the layout's image size is not the file's size";
  if (l.memory_bytes < l.image_bytes) return "the memory size is smaller than the image";
  if (l.memory_bytes > kLargestProgram) return "the program needs more than 560 KiB";
  if (l.entry >= l.image_bytes || l.entry > 0xFFFF) return "the entry is outside the first 64 KiB";
  if (l.stack_top > 0xFFFF || l.stack_top < 2) return "the stack is outside the first 64 KiB";
  return {};
}

std::array<std::uint8_t, kHeaderBytes> Header(const Layout& l) {
  const std::uint32_t file_bytes = kHeaderBytes + l.image_bytes;
  const std::uint16_t fields[] = {
      0x5A4D,  // "MZ"
      static_cast<std::uint16_t>(file_bytes % 512),
      static_cast<std::uint16_t>((file_bytes + 511) / 512),
      0,                  // relocations
      kHeaderBytes / 16,  // header paragraphs
      // No memory beyond the image is asked of the loader, and all it has is taken: the program
      // keeps what it needs, and where there is too little says how much it needs and has.
      0, 0xFFFF,
      0,  // SS, relative to the load segment
      static_cast<std::uint16_t>(l.stack_top),
      0,  // checksum
      static_cast<std::uint16_t>(l.entry),
      0,     // CS, relative to the load segment
      0x1C,  // where relocations would start
      0,     // overlay
  };
  std::array<std::uint8_t, kHeaderBytes> header{};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    header[2 * i] = static_cast<std::uint8_t>(fields[i]);
    header[2 * i + 1] = static_cast<std::uint8_t>(fields[i] >> 8);
  }
  return header;
}

// Exit status 1 for a file that cannot be read, checked or written; 2 for a wrong command line.
int Fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "vesna_mzhead: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: vesna_mzhead IMAGE EXE", 2);
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string(argv[1]) + ": cannot be read");
  const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), {}};
  if (image.size() < 16) return Fail(std::string(argv[1]) + ": too short to hold a layout");
  const Layout layout{Word32(image, 0), Word32(image, 4), Word32(image, 8), Word32(image, 12)};
  if (const std::string error = Check(layout, image.size()); !error.empty())
    return Fail(std::string(argv[1]) + ": " + error);
  const auto header = Header(layout);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), header.size());
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) return Fail(std::string(argv[2]) + ": cannot be written");
  return 0;
}
