// Arbitrary bytes as a picture file (PNG, JPEG, BMP): the decoders may refuse them, but must not
// read outside them, hang, or misbehave under the sanitizers, and what they make must be a
// picture the intro shows. Without toning and dithering each accepted file costs the decoding
// and one reduction to 255 colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "greeting/native/image_file.h"
#include "greeting/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const greeting::PictureOptions plain{.dither = greeting::Dither::kNone,
                                       .style = greeting::Style::kNatural};
  std::vector<std::uint8_t> bmp;
  std::string problem;
  if (greeting::PictureFromImageFile({data, size}, plain, bmp, problem) &&
      !greeting::CheckPicture(bmp).empty())
    std::abort();
  return 0;
}
