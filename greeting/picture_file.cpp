#include "greeting/picture_file.h"

#include "greeting/file_kind.h"
#include "greeting/text_encoding.h"

namespace greeting {
namespace {

std::string NotAPicture(std::span<const std::uint8_t> file) {
  const FileKind kind = KindOfFile(file);
  switch (kind.family) {
    case Family::kOtherPicture:
      return "this is " + kind.what + ", which is not read here: save it as JPEG or PNG";
    case Family::kDocument:
      return "this is " + kind.what + ", not a picture: save the photo itself as JPEG or PNG";
    case Family::kModule:
      return "this is " + kind.what + ", not a picture: did you mean --tune?";
    case Family::kCard:
      return "this is " + kind.what + ", not a picture: did you mean --card?";
    case Family::kOther:
      return "this is " + kind.what + ", not a picture";
    case Family::kPicture:
    case Family::kUnknown:
      break;
  }
  if (LooksLikeText(file)) return "this is a text, not a picture: did you mean --text?";
  return "not a PNG, JPEG or BMP picture";
}

}  // namespace

std::string PictureFileProblem(std::span<const std::uint8_t> head) {
  return KindOfFile(head).family == Family::kPicture ? std::string() : NotAPicture(head);
}

}  // namespace greeting
