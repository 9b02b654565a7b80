#include "greeting/file_kind.h"

#include <algorithm>
#include <string_view>

namespace greeting {
namespace {

using namespace std::string_view_literals;

// How far into a ZIP archive the names of its first entries are looked for.
constexpr std::size_t kZipLook = 64 * 1024;

bool At(std::span<const std::uint8_t> file, std::size_t at, std::string_view magic) {
  return file.size() >= at + magic.size() &&
         std::equal(magic.begin(), magic.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

bool Holds(std::span<const std::uint8_t> file, std::size_t limit, std::string_view what) {
  const auto head = file.first(std::min(file.size(), limit));
  return std::search(head.begin(), head.end(), what.begin(), what.end(),
                     [](std::uint8_t b, char w) { return b == static_cast<std::uint8_t>(w); }) !=
         head.end();
}

// "BM" alone starts many words; a BMP also gives one of the known info header sizes.
bool IsBmp(std::span<const std::uint8_t> file) {
  if (!At(file, 0, "BM"sv) || file.size() < 18) return false;
  const std::uint32_t header =
      file[14] | file[15] << 8 | file[16] << 16 | static_cast<std::uint32_t>(file[17]) << 24;
  return header == 12 || header == 40 || header == 52 || header == 56 || header == 64 ||
         header == 108 || header == 124;
}

FileKind Zip(std::span<const std::uint8_t> file) {
  if (Holds(file, kZipLook, "word/"sv)) return {Family::kDocument, "a Word document (.docx)"};
  if (Holds(file, kZipLook, "opendocument.text"sv))
    return {Family::kDocument, "an OpenDocument text (.odt)"};
  if (Holds(file, kZipLook, "ppt/"sv)) return {Family::kDocument, "a PowerPoint presentation"};
  if (Holds(file, kZipLook, "xl/"sv)) return {Family::kDocument, "an Excel workbook"};
  return {Family::kOther, "a ZIP archive"};
}

// ISO base media files name their kind in the brand after "ftyp".
FileKind IsoMedia(std::span<const std::uint8_t> file) {
  for (const std::string_view brand :
       {"heic"sv, "heix"sv, "hevc"sv, "hevx"sv, "heim"sv, "heis"sv, "mif1"sv, "msf1"sv})
    if (At(file, 8, brand)) return {Family::kOtherPicture, "a HEIC picture"};
  if (At(file, 8, "avif"sv) || At(file, 8, "avis"sv))
    return {Family::kOtherPicture, "an AVIF picture"};
  return {Family::kOther, "an MP4 or QuickTime video"};
}

// An MP3 without tags starts with a frame's sync bits: 11 set bits, then the MPEG version and
// layer (layer III is 01) and the protection bit.
bool IsMp3Frame(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && file[0] == 0xFF && (file[1] & 0xE6) == 0xE2 && (file[2] >> 4) != 0xF;
}

FileKind Riff(std::span<const std::uint8_t> file) {
  if (At(file, 8, "WEBP"sv)) return {Family::kOtherPicture, "a WebP picture"};
  if (At(file, 8, "WAVE"sv)) return {Family::kOther, "a WAV sound file"};
  if (At(file, 8, "AVI "sv)) return {Family::kOther, "an AVI video"};
  return {Family::kOther, "a RIFF file"};
}

}  // namespace

FileKind KindOfFile(std::span<const std::uint8_t> file) {
  if (At(file, 0, "\x89PNG\r\n\x1A\n"sv)) return {Family::kPicture, "a PNG picture"};
  if (At(file, 0, "\xFF\xD8\xFF"sv)) return {Family::kPicture, "a JPEG picture"};
  if (IsBmp(file)) return {Family::kPicture, "a BMP picture"};
  if (At(file, 0, "GIF87a"sv) || At(file, 0, "GIF89a"sv))
    return {Family::kOtherPicture, "a GIF picture"};
  if (At(file, 0, "II*\0"sv) || At(file, 0, "MM\0*"sv))
    return {Family::kOtherPicture, "a TIFF picture"};
  if (At(file, 0, "\xFF\x0A"sv) || At(file, 4, "JXL "sv))
    return {Family::kOtherPicture, "a JPEG XL picture"};
  if (At(file, 4, "jP  "sv)) return {Family::kOtherPicture, "a JPEG 2000 picture"};
  if (At(file, 0, "8BPS"sv)) return {Family::kOtherPicture, "a Photoshop picture"};
  if (At(file, 4, "ftyp"sv)) return IsoMedia(file);
  if (At(file, 0, "RIFF"sv)) return Riff(file);
  if (At(file, 0, "PK\x03\x04"sv)) return Zip(file);
  if (At(file, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv))
    return {Family::kDocument, "a Word document (.doc) or another Office file"};
  if (At(file, 0, "{\\rtf"sv)) return {Family::kDocument, "a rich-text (RTF) document"};
  if (At(file, 0, "%PDF-"sv)) return {Family::kDocument, "a PDF document"};
  if (At(file, 0, "RAD "sv) && file.size() > 16 && file[16] == 0x10)
    return {Family::kModule, "a music module"};
  if (At(file, 0, "VESNACD1"sv)) return {Family::kCard, "a greeting card"};
  if (At(file, 0, "ID3"sv) || IsMp3Frame(file)) return {Family::kOther, "an MP3 sound file"};
  if (At(file, 0, "OggS"sv)) return {Family::kOther, "an Ogg sound file"};
  if (At(file, 0, "fLaC"sv)) return {Family::kOther, "a FLAC sound file"};
  if (At(file, 0, "\x1F\x8B"sv)) return {Family::kOther, "a gzip archive"};
  if (At(file, 0, "7z\xBC\xAF\x27\x1C"sv)) return {Family::kOther, "a 7-Zip archive"};
  if (At(file, 0, "Rar!"sv)) return {Family::kOther, "a RAR archive"};
  return {};
}

}  // namespace greeting
