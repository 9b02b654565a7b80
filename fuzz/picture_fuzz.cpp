// Arbitrary bytes as a picture file (PNG, JPEG, BMP): the decoders may refuse them, but must not
// read outside them, hang, or misbehave under the sanitizers. Each file is decoded to its last
// row, the decoders reading the rows the scaling picks and handing each one over as in the
// program. The scaling's sums and the reduction to 255 colours work on the screen's fixed pixels
// whatever the file held, so the whole picture is made only for one input in 256 (chosen by its
// bytes), where what comes out must be a picture the intro shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "greeting/native/image_file.h"
#include "greeting/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  std::string problem;
  if (!greeting::ImageFileDecodes(file, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  if ((base::Crc32(file) & 0xFF) != 0) return 0;
  std::vector<std::uint8_t> bmp;
  if (!greeting::PictureFromImageFile(file, {}, bmp, problem) ||
      !greeting::CheckPicture(bmp).empty())
    std::abort();
  return 0;
}
