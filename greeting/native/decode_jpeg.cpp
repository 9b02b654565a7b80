// JPEG through libjpeg, one row at a time, at full size with the accurate integer inverse DCT
// and smooth upsampling of the colour: the pixels browsers decode too, so the page makes the
// same picture from the same file. A camera's orientation tag is followed; a photo taken on its
// side is handed over in columns, so nothing is held whole but a progressive file's
// coefficients, which libjpeg keeps for all its scans (2 bytes a sample). CMYK and YCCK files
// (print workflows) are converted as browsers do: their inks, stored inverted as Adobe's
// programs write them, times the inverted black. libjpeg reports errors by longjmp, so the
// functions that call into it hold only plain data.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstring>

#include "greeting/native/decoders.h"
#include "greeting/orientation.h"

namespace greeting {
namespace {

// Besides what a progressive file's coefficients need: its rows and tables.
constexpr long kDecoderWorkingMemory = 64L << 20;
constexpr std::size_t kCoefficientBytes = 64 * sizeof(JCOEF);  // one 8x8 block
constexpr int kExifMarker = JPEG_APP0 + 1;

struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool cut_short = false;
  bool out_of_memory = false;
  char message[JMSG_LENGTH_MAX] = "";
};

void OnError(j_common_ptr info) {
  auto* e = reinterpret_cast<Errors*>(info->err);
  const int code = info->err->msg_code;
  // Without a backing store libjpeg also fails this way when it would need more than it may use.
  e->out_of_memory = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
  info->err->format_message(info, e->message);
  std::longjmp(e->jump, 1);
}

// libjpeg only warns when the data ends early, or a segment does, and would fill the rest in
// grey; that is a damaged file, not a picture, so the decoding stops there rather than go on
// through the whole declared picture (for a progressive file, through all its coefficients'
// memory). Other warnings (stray bytes between segments) leave the picture whole.
void OnMessage(j_common_ptr info, int level) {
  auto* e = reinterpret_cast<Errors*>(info->err);
  const int code = info->err->msg_code;
  if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
  e->cut_short = code == JWRN_JPEG_EOF;
  info->err->format_message(info, e->message);
  std::longjmp(e->jump, 1);
}

std::string Failure(const Errors& e) {
  if (e.cut_short) return "the JPEG is cut short";
  if (e.out_of_memory) return "the JPEG needs more memory than there is";
  return std::string("the JPEG is damaged (") + e.message + ")";
}

// The EXIF orientation, 1-8 (1 upright), from an APP1 marker's TIFF header; 1 when absent.
int OrientationTag(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    const std::uint8_t* d = m->data;
    const std::size_t n = m->data_length;
    if (m->marker != kExifMarker || n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0) continue;
    const std::uint8_t* tiff = d + 6;
    const std::size_t size = n - 6;
    const bool little = tiff[0] == 'I';
    auto get16 = [&](std::size_t at) {
      return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    auto get32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(little ? get16(at) | get16(at + 2) << 16
                                               : get16(at) << 16 | get16(at + 2));
    };
    const std::size_t ifd = get32(4);
    if (ifd + 2 > size) return 1;
    const int entries = get16(ifd);
    for (int k = 0; k < entries; ++k) {
      const std::size_t at = ifd + 2 + 12 * static_cast<std::size_t>(k);
      if (at + 12 > size) return 1;
      if (get16(at) == 0x0112) {
        const int value = get16(at + 8);
        return value >= 1 && value <= 8 ? value : 1;
      }
    }
  }
  return 1;
}

// What libjpeg may allocate: a progressive (or multi-scan) file keeps every component's
// coefficients until its last scan.
long DecoderMemory(const jpeg_decompress_struct& info) {
  std::size_t coefficients = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& comp = info.comp_info[c];
    const std::size_t across =
        (std::size_t{info.image_width} * comp.h_samp_factor + 8 * info.max_h_samp_factor - 1) /
        (8 * info.max_h_samp_factor);
    const std::size_t down =
        (std::size_t{info.image_height} * comp.v_samp_factor + 8 * info.max_v_samp_factor - 1) /
        (8 * info.max_v_samp_factor);
    // Rounded up to whole MCUs.
    const std::size_t h = comp.h_samp_factor, v = comp.v_samp_factor;
    coefficients += (across + h - 1) / h * h * ((down + v - 1) / v * v) * kCoefficientBytes;
  }
  return static_cast<long>(coefficients) + kDecoderWorkingMemory;
}

bool IsInk(J_COLOR_SPACE space) {
  return space == JCS_CMYK || space == JCS_YCCK;
}

struct Jpeg {
  jpeg_decompress_struct info{};
  Errors errors;
  bool created = false;
  Jpeg() = default;
  Jpeg(const Jpeg&) = delete;
  Jpeg& operator=(const Jpeg&) = delete;
  ~Jpeg() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

bool Start(Jpeg& j, std::span<const std::uint8_t> file, int& orientation) {
  if (setjmp(j.errors.jump)) return false;
  jpeg_create_decompress(&j.info);
  j.created = true;
  jpeg_mem_src(&j.info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&j.info, kExifMarker, 0xFFFF);
  jpeg_read_header(&j.info, TRUE);
  if (!CheckPictureSize(j.info.image_width, j.info.image_height).empty()) return true;
  orientation = OrientationTag(j.info);
  j.info.mem->max_memory_to_use = DecoderMemory(j.info);
  j.info.out_color_space = IsInk(j.info.jpeg_color_space) ? JCS_CMYK : JCS_RGB;
  j.info.dct_method = JDCT_ISLOW;
  j.info.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&j.info);
  return true;
}

// A decoded row in RGB: CMYK as inverted inks, R = C x K / 255 and so on, rounded down.
void ToRgb(const std::uint8_t* in, int width, bool ink, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* p = in + static_cast<std::size_t>(x) * (ink ? 4 : 3);
    std::uint8_t* q = out + static_cast<std::size_t>(x) * 3;
    for (int c = 0; c < 3; ++c) q[c] = ink ? static_cast<std::uint8_t>(p[c] * p[3] / 255) : p[c];
  }
}

// Each stored row to the photo. `decoded` holds one row as libjpeg gives it, `rgb` one in RGB.
bool ReadRows(Jpeg& j, OrientedPhoto& photo, std::uint8_t* decoded, std::uint8_t* rgb) {
  if (setjmp(j.errors.jump)) return false;
  const int width = static_cast<int>(j.info.output_width);
  const bool ink = j.info.out_color_space == JCS_CMYK;
  const std::span<const std::uint8_t> line(rgb, static_cast<std::size_t>(width) * 3);
  while (j.info.output_scanline < j.info.output_height) {
    const int y = static_cast<int>(j.info.output_scanline);
    JSAMPROW row = decoded;
    jpeg_read_scanlines(&j.info, &row, 1);
    if (!photo.Wants(y)) continue;
    ToRgb(decoded, width, ink, rgb);
    photo.AddStoredRow(y, line, 3);
  }
  jpeg_finish_decompress(&j.info);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> file, const PictureOptions& options,
                std::vector<std::uint8_t>& bmp, std::string& problem, bool make) {
  Jpeg j;
  j.info.err = jpeg_std_error(&j.errors.manager);
  j.errors.manager.error_exit = OnError;
  j.errors.manager.emit_message = OnMessage;
  int orientation = 1;
  if (!Start(j, file, orientation)) {
    problem = Failure(j.errors);
    return false;
  }
  problem = CheckPictureSize(j.info.image_width, j.info.image_height);
  if (!problem.empty()) return false;
  const int w = static_cast<int>(j.info.output_width), h = static_cast<int>(j.info.output_height);
  OrientedPhoto photo(w, h, orientation, options, make);
  std::vector<std::uint8_t> decoded(static_cast<std::size_t>(w) * j.info.output_components);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * 3);
  if (!ReadRows(j, photo, decoded.data(), rgb.data())) {
    problem = Failure(j.errors);
    return false;
  }
  if (make) bmp = photo.Finish();
  return true;
}

}  // namespace greeting
