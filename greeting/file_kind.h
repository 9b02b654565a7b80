// What a file is, told from its first bytes, so that a file given for the wrong item is refused
// in one line that names what it looks like instead of a flood of problems.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace greeting {

enum class Family {
  kUnknown,       // no signature known here
  kPicture,       // one of the formats the picture reader takes
  kOtherPicture,  // a picture in a format it does not take
  kDocument,      // a word processor's or printer's file
  kModule,        // a tune for the player
  kCard,          // a greeting card
  kOther,         // an archive, sound or other binary format
};

struct FileKind {
  Family family = Family::kUnknown;
  std::string what;  // "a PNG picture", "a Word document (.docx)"; empty when unknown
};

FileKind KindOfFile(std::span<const std::uint8_t> file);

}  // namespace greeting
