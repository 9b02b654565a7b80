// A person's own picture: decoded pixels in, the 65,078-byte BMP the intro's ShowPicture reads
// out. The picture is scaled to fill the 4:3 screen (320x200 with its tall pixels), cropped
// about a point of focus or letterboxed on black, its bright parts toned down so that white
// text stands out, then reduced to at most 255 colours of the 6-bit DAC, with palette entry
// 255 white and used by no pixel: the greeting text is drawn in it.
// Integer and plain floating-point arithmetic only, so the same pixels give the same bytes in
// every build, the browser's included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace greeting {

inline constexpr std::size_t kPictureBytes = 65'078;
inline constexpr int kMaxSide = 65'535;
inline constexpr std::uint64_t kMaxPixels = 200'000'000;

enum class Fit {
  kCrop,  // fill the screen, cutting what sticks out around the focus
  kPad,   // show all of it, with black bars where it does not reach
};
enum class Dither {
  kDiffusion,  // error diffusion: gradients without bands
  kNone,       // each pixel its nearest colour
};

enum class Style {
  kReadable,  // bright parts toned down (hues kept) until white text stands out nearly everywhere
  kNatural,   // the colours as they are
};

// A point of the source as fractions of its width and height, (0, 0) its top left corner.
struct Focus {
  double x = 0.5, y = 0.5;
};
// What a crop keeps when none is asked for: the middle of a landscape photo, the upper part
// of a portrait one, where faces are.
Focus DefaultFocus(int width, int height);

struct PictureOptions {
  Fit fit = Fit::kCrop;
  Dither dither = Dither::kDiffusion;
  Style style = Style::kReadable;
  std::optional<Focus> focus;  // none: DefaultFocus
};

// Empty when a source of this size can be made into a picture, else why not.
std::string CheckPictureSize(std::uint64_t width, std::uint64_t height);

class Resampler;

// Takes the source's rows (or columns) one at a time, in any order, so a decoder never needs to
// hold the whole image: memory stays near a few rows of the source plus the screen's worth of sums.
class PictureMaker {
 public:
  // `width` and `height` must pass CheckPictureSize. With `make` false the rows are taken and
  // checked as ever but not scaled, for a file that is only decoded: Finish is not to be called.
  PictureMaker(int width, int height, PictureOptions options = {}, bool make = true);
  ~PictureMaker();
  PictureMaker(const PictureMaker&) = delete;
  PictureMaker& operator=(const PictureMaker&) = delete;

  // Whether row y of the source is used at all (a cropped-off row is not).
  bool Wants(int y) const;
  // Row y of the source, top row 0: `width` pixels of R, G, B (channels 3) or R, G, B, A
  // (channels 4, laid over black). Rows never given count as black.
  void AddRow(int y, std::span<const std::uint8_t> pixels, int channels);
  // The same by columns, for a decoder whose rows are the picture's columns (a photo taken
  // on its side): column x, top to bottom, `height` pixels. A picture given whole in columns
  // gives the same bytes as given in rows.
  bool WantsColumn(int x) const;
  void AddColumn(int x, std::span<const std::uint8_t> pixels, int channels);
  // The BMP.
  std::vector<std::uint8_t> Finish();

 private:
  PictureOptions options_;
  std::unique_ptr<Resampler> resampler_;
};

// The whole source at once: `width` x `height` pixels of `channels` bytes, top row first.
std::vector<std::uint8_t> MakePicture(int width, int height, std::span<const std::uint8_t> pixels,
                                      int channels, PictureOptions options = {});

// For a picture made elsewhere (a card): empty when it has the layout ShowPicture reads and a
// white entry 255, else what is wrong.
std::string CheckPicture(std::span<const std::uint8_t> bmp);

}  // namespace greeting
