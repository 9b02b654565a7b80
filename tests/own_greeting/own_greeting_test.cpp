// --text, --picture, --tune, --card and --save-card through the program: what a person's
// files become, what the intro then shows and plays, and a clear refusal of every bad file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/builtin.h"
#include "data/title.h"
#include "greeting/card.h"
#include "greeting/picture_contrast.h"
#include "greeting/text.h"
#include "greeting/title.h"
#include "scenes/burning_logo.h"
#include "scenes/scroller.h"
#include "tests/support/files.h"
#include "tests/support/run_in_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Result {
  int status = -1;
  std::string err;
  long peak_kib = 0;  // the child's largest resident set
};

using test_support::ReadBytes;
using test_support::ReadText;

std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class OwnGreeting : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vesna-own-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // vesna with `args` in the test's folder, no input, under a time limit.
  Result Vesna(const std::string& args) {
    const test_support::Ran ran = test_support::RunInFolder(dir_, VESNA_PROGRAM, args, 300);
    return {ran.status, ReadText(dir_ / "err.txt"), ran.peak_kib};
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void Write(const std::string& name, const Bytes& bytes) {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  bool Convert(const std::string& args) {
    return std::system(("cd '" + dir_.string() + "' && convert " + args).c_str()) == 0;
  }

  fs::path dir_;
};

// --- text ---

TEST_F(OwnGreeting, EveryProblemOfATextIsReportedAndNothingRuns) {
  Write("bad.txt", "Hello, Mum!\r\n\tand Dad\r\ncaf\xD7\xA9 " + std::string(40, '.') + "\n");
  const Result r = Vesna("--headless --text bad.txt --no-wrap --trace t.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "bad.txt:2:1: a tab; use spaces (the scroller has no tab stops)\n"
            "bad.txt:3:4: '\xD7\xA9' (U+05E9) is Hebrew, written right to left: the greeting runs "
            "left to right only; the greeting can show " +
                std::string(greeting::kScriptsShown) +
                "\n"
                "bad.txt:3:41: the line is 45 characters long; at most 40 fit across the screen "
                "(without --no-wrap long lines wrap at a space)\n");
  EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
  EXPECT_EQ(Vesna("--text missing.txt").err, "missing.txt: No such file or directory\n");
}

// A file of another kind gets one line, not one per byte; so does a text in an old code page.
TEST_F(OwnGreeting, ATextOfAnotherKindIsRefusedInOneLine) {
  ASSERT_TRUE(Convert("-size 64x48 plasma:red-blue photo.png"));
  Write("cp1251.txt", "\xC4\xEE\xF0\xEE\xE3\xE0\xFF \xEC\xE0\xEC\xE0!\n");
  // Larger than any text may be: still named for what it is.
  Write("large.png",
        std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + std::string(1 << 21, '\0'));
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"photo.png", "photo.png: this is a PNG picture, not a text: did you mean --picture?\n"},
      {"cp1251.txt", "cp1251.txt: looks like Windows-1251 text: save it as UTF-8\n"},
      {"large.png", "large.png: this is a PNG picture, not a text: did you mean --picture?\n"},
  };
  for (const auto& c : cases) {
    const Result r = Vesna(std::string("--headless --text ") + c.file);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
  }
}

// The frames of a headless run with a text of one's own are those the scroller makes from the
// text's bytes and font, as --dump-data writes them, over the picture: computed here through
// the scene's own code, step by step. The text has a line in each script the glyphs cover,
// Chinese among them, each of its characters two codes of the font.
TEST_F(OwnGreeting, TheScrollerDrawsAnOwnTextFromItsBytesAndFont) {
  const std::string text =
      "\xEF\xBB\xBFHello, Mum! \xE2\x99\xA5\r\n\r\n  С 8 Марта — мама! 🌷\r\nDzień Kobiet, perché "
      "❤️\r\nChúc mừng 8/3, Phụ nữ Việt Nam 💐\r\nΧρόνια πολλά 🙂\r\n"
      "დედას გილოცავ!\r\n"
      "Մայրիկին շնորհավոր\r\n妈妈，节日快乐！";
  Write("mum.txt", text);
  ASSERT_EQ(Vesna("--headless --text mum.txt --dump-data data").status, 0);
  const Bytes bytes = ReadBytes(dir_ / "data/greeting.raw");
  const Bytes font = ReadBytes(dir_ / "data/font.raw");
  const greeting::TextResult converted = greeting::ConvertText(Bytes(text.begin(), text.end()));
  EXPECT_EQ(bytes, converted.greeting);
  EXPECT_EQ(font, converted.font);
  ASSERT_EQ(font.size(), 4096u);
  for (std::size_t code = 0; code < 256; ++code) EXPECT_EQ(font[code * 16 + 15], 0) << code;
  ASSERT_EQ(Vesna("--headless --text mum.txt --trace trace.txt").status, 0);
  const std::vector<std::string> trace = Lines(dir_ / "trace.txt");

  // The opening, the logo, the tunnel, the hearts and the picture's second fade-in.
  constexpr std::size_t kScrollerStart = 64 + 60 + 64 + 512 + 768 + 1024 + 64;
  // Ten lines scroll off after 10 x 16 + 200 steps; the built-in text's 41 lines end at
  // retrace 6,200, 220 retraces after they have, and so does this text.
  EXPECT_EQ(trace.size(), kScrollerStart + 4 * (10 * 16 + 200) + 220);

  scenes::Scroller state;
  state.Text = bytes;
  state.Font = font;
  platform::Plane text_layer{}, picture{}, screen{};
  const auto bmp = data::Picture();
  for (int y = 0; y < 200; ++y) std::copy_n(&bmp[1078 + (199 - y) * 320], 320, &picture[y * 320]);
  for (std::size_t step = 0; step < 380; ++step) {
    scenes::ScrollTextRow(text_layer, state, state.Text, state.Font);
    scenes::CompositeText(screen, text_layer, picture);
    if (step % 7 != 3 && step != 379) continue;
    // The composite is first seen at the step's third retrace.
    const std::size_t line = kScrollerStart + 4 * step + 3;
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", crc32(0, screen.data(), 64'000));
    std::istringstream fields(trace[line - 1]);
    std::string n, code, screen_crc;
    fields >> n >> code >> screen_crc;
    ASSERT_EQ(n, std::to_string(line));
    EXPECT_EQ(screen_crc, crc) << "scroller step " << step;
  }
}

// Long lines wrap unless --no-wrap; --center lays the text out before it is converted, as the
// converter does.
TEST_F(OwnGreeting, WrapAndCenterLayTheTextOut) {
  const std::string text = "Happy International Women's Day, dear Mum and Gran!\n";
  Write("long.txt", text);
  EXPECT_EQ(Vesna("--headless --text long.txt --no-wrap --dump-data d").err,
            "long.txt:1:41: the line is 51 characters long; at most 40 fit across the screen "
            "(without --no-wrap long lines wrap at a space)\n");
  ASSERT_EQ(Vesna("--text long.txt --dump-data d").status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "d/greeting.raw"),
            greeting::ConvertText(Bytes(text.begin(), text.end()), {.wrap = true}).greeting);
  ASSERT_EQ(Vesna("--text long.txt --wrap --center --dump-data d").status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "d/greeting.raw"),
            greeting::ConvertText(Bytes(text.begin(), text.end()), {.wrap = true, .center = true})
                .greeting);
}

// --- picture ---

// A PNG written here: 8-bit grey, a gradient, `width` x `height`, row by row through zlib.
void WriteGreyPng(const fs::path& path, std::uint32_t width, std::uint32_t height) {
  std::ofstream out(path, std::ios::binary);
  auto chunk = [&](const char* type, const Bytes& body) {
    Bytes all(type, type + 4);
    all.insert(all.end(), body.begin(), body.end());
    auto be32 = [&](std::uint32_t v) {
      const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
      out.write(b, 4);
    };
    be32(static_cast<std::uint32_t>(body.size()));
    out.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
    be32(static_cast<std::uint32_t>(crc32(0, all.data(), static_cast<uInt>(all.size()))));
  };
  out.write("\x89PNG\r\n\x1a\n", 8);
  Bytes ihdr;
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
  chunk("IHDR", ihdr);
  z_stream z{};
  deflateInit(&z, 1);
  Bytes row(width + 1), compressed(1 << 20), idat;
  for (std::uint32_t y = 0; y <= height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) row[x + 1] = static_cast<std::uint8_t>((x + y) / 64);
    z.next_in = row.data();
    z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
    do {
      z.next_out = compressed.data();
      z.avail_out = static_cast<uInt>(compressed.size());
      deflate(&z, y < height ? Z_NO_FLUSH : Z_FINISH);
      idat.insert(idat.end(), compressed.data(), z.next_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk("IDAT", idat);
  chunk("IEND", {});
}

TEST_F(OwnGreeting, BadPicturesAreRefusedClearly) {
  WriteGreyPng(dir_ / "small.png", 64, 48);
  Bytes png = ReadBytes(dir_ / "small.png");
  Bytes corrupt = png;
  corrupt[png.size() - 20] ^= 0xFF;  // inside the pixel data: its CRC no longer matches
  Write("corrupt.png", corrupt);
  Write("cut.png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)));
  ASSERT_TRUE(Convert("small.png small.jpg"));
  const Bytes jpeg = ReadBytes(dir_ / "small.jpg");
  Write("cut.jpg",
        Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)));
  Write("words.png", "These are words, not a picture.\n");
  Write("empty.bmp", "BM");
  Write("photo.webp", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16));
  Write("photo.heic", std::string("\0\0\0\x18"
                                  "ftypheic\0\0\0\0mif1heic",
                                  24));
  Write("photo.gif", std::string("GIF89a\x01\0\x01\0", 10));
  Write("photo.tif", std::string("II*\0\x08\0\0\0", 8));
  Write("photo.avif", std::string("\0\0\0\x1C"
                                  "ftypavif\0\0\0\0",
                                  16));
  Write("letter.docx", std::string("PK\x03\x04\x14\0\0\0\0\0word/document.xml", 27));
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"corrupt.png", "corrupt.png: the PNG is damaged (IDAT: incorrect data check)\n"},
      {"cut.png", "cut.png: the PNG is cut short\n"},
      {"cut.jpg", "cut.jpg: the JPEG is cut short\n"},
      {"words.png", "words.png: this is a text, not a picture: did you mean --text?\n"},
      {"photo.webp",
       "photo.webp: this is a WebP picture, which is not read here: save it as JPEG "
       "or PNG\n"},
      {"photo.heic",
       "photo.heic: this is a HEIC picture, which is not read here: save it as JPEG "
       "or PNG\n"},
      {"photo.gif",
       "photo.gif: this is a GIF picture, which is not read here: save it as JPEG or "
       "PNG\n"},
      {"photo.tif",
       "photo.tif: this is a TIFF picture, which is not read here: save it as JPEG or "
       "PNG\n"},
      {"photo.avif",
       "photo.avif: this is an AVIF picture, which is not read here: save it as JPEG "
       "or PNG\n"},
      {"letter.docx",
       "letter.docx: this is a Word document (.docx), not a picture: save the photo "
       "itself as JPEG or PNG\n"},
      {"empty.bmp", "empty.bmp: the BMP is cut short\n"},
      {"nothing.png", "nothing.png: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const Result r = Vesna(std::string("--headless --picture ") + c.file + " --trace t.txt");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
  }
}

// The built-in pictures: each listed, each played by name, a file of that name before it, and
// a word that is neither refused with the names there are.
TEST_F(OwnGreeting, BuiltInPicturesByName) {
  ASSERT_EQ(Vesna("--list").status, 0);
  const std::vector<std::string> listed = Lines(dir_ / "out.txt");
  std::vector<std::string> pictures;
  for (const std::string& line : listed) {
    ASSERT_TRUE(line.starts_with("picture ") || line.starts_with("tune ")) << line;
    std::istringstream words(line);
    std::string kind, name, description;
    words >> kind >> name;
    std::getline(words >> std::ws, description);
    EXPECT_FALSE(description.empty()) << line;
    if (kind == "picture") pictures.push_back(name);
  }
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(pictures.front(), "lilies");

  ASSERT_EQ(Vesna("--dump-data builtin").status, 0);
  for (const std::string& name : pictures) {
    const Result r = Vesna("--picture " + name + " --dump-data " + name);
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    const Bytes bmp = ReadBytes(dir_ / name / "picture.bmp");
    ASSERT_EQ(bmp.size(), 65'078u) << name;
    // The lilies came before the measure, and their bright petals stay as they were.
    if (name != "lilies") {
      EXPECT_LE(greeting::LowContrastShare(bmp), 0.05) << name;
    }
    EXPECT_EQ(std::count(bmp.begin() + 1078, bmp.end(), 255), 0) << name;
    // Her title goes where the picture's caption is, and the card keeps the picture.
    ASSERT_EQ(Vesna("--picture " + name + " --title Mum --save-card " + name + ".vesna").status, 0);
    ASSERT_EQ(Vesna(name + ".vesna --dump-data " + name + "-card").status, 0);
    const Bytes titled = ReadBytes(dir_ / (name + "-card") / "picture.bmp");
    EXPECT_NE(titled, bmp) << name;
    EXPECT_TRUE(std::equal(bmp.begin(), bmp.begin() + 1078, titled.begin())) << name;
  }
  EXPECT_EQ(ReadBytes(dir_ / "lilies/picture.bmp"), ReadBytes(dir_ / "builtin/picture.bmp"));
  ASSERT_EQ(Vesna("--title Mum --dump-data titled").status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "lilies-card/picture.bmp"), ReadBytes(dir_ / "titled/picture.bmp"));
  // A card's title goes on a built-in picture chosen beside it.
  const std::string& last = pictures.back();
  ASSERT_EQ(Vesna("lilies.vesna --picture " + last + " --dump-data retitled").status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "retitled/picture.bmp"),
            ReadBytes(dir_ / (last + "-card") / "picture.bmp"));

  // A file of a built-in picture's name is the file (a folder of that name is not).
  fs::remove_all(dir_ / "lilies");
  ASSERT_TRUE(Convert("-size 64x48 gradient:pink-navy png:lilies"));
  ASSERT_EQ(Vesna("--picture lilies --dump-data file").status, 0);
  EXPECT_NE(ReadBytes(dir_ / "file/picture.bmp"), ReadBytes(dir_ / "builtin/picture.bmp"));

  const Result unknown = Vesna("--picture peonies --headless");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(
      unknown.err.rfind("--picture: 'peonies' is neither a file nor a built-in picture (lilies", 0),
      0u)
      << unknown.err;
  const Result missing = Vesna("--picture peonies.jpg --headless");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("peonies.jpg"), std::string::npos) << missing.err;
}

// The built-in tunes: each listed, each taken by name and kept by a card, a file of that name
// before it, and a word that is neither refused with the names there are.
TEST_F(OwnGreeting, BuiltInTunesByName) {
  ASSERT_EQ(Vesna("--list").status, 0);
  std::vector<std::string> tunes;
  for (const std::string& line : Lines(dir_ / "out.txt")) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "tune") tunes.push_back(name);
  }
  ASSERT_GE(tunes.size(), 6u);
  EXPECT_EQ(tunes.front(), "vesna");

  ASSERT_EQ(Vesna("--dump-data builtin").status, 0);
  const fs::path shelf = VESNA_SOURCE_DIR "/data/shelf";
  std::vector<Bytes> modules;
  for (const std::string& name : tunes) {
    ASSERT_EQ(Vesna("--tune " + name + " --save-card " + name + ".vesna").status, 0) << name;
    ASSERT_EQ(Vesna(name + ".vesna --dump-data " + name).status, 0) << name;
    const Bytes module = ReadBytes(dir_ / name / "tune.rad");
    EXPECT_EQ(module, name == "vesna" ? ReadBytes(dir_ / "builtin/tune.rad")
                                      : ReadBytes(shelf / (name + ".rad")))
        << name;
    EXPECT_EQ(std::count(modules.begin(), modules.end(), module), 0) << name << ": a tune twice";
    modules.push_back(module);
  }

  // A file of a built-in tune's name is the file.
  fs::remove_all(dir_ / tunes.front());
  fs::copy_file(shelf / (tunes.back() + ".rad"), dir_ / tunes.front());
  ASSERT_EQ(Vesna("--tune " + tunes.front() + " --dump-data file").status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "file/tune.rad"), modules.back());

  const Result unknown = Vesna("--tune polka --headless");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("--tune: 'polka' is neither a file nor a built-in tune (vesna", 0),
            0u)
      << unknown.err;
}

// The same pixels give the same picture whatever file they come in; a lossy JPEG comes close.
TEST_F(OwnGreeting, PngAndBmpOfTheSamePixelsGiveTheSamePicture) {
  ASSERT_TRUE(Convert("-size 300x200 gradient:orange-navy -type TrueColor card.bmp"));
  ASSERT_TRUE(Convert("card.bmp card.png"));
  ASSERT_TRUE(Convert("card.bmp -colors 200 -type Palette -compress None BMP3:palette.bmp"));
  ASSERT_TRUE(Convert("palette.bmp -type TrueColor palette.png"));
  for (const char* name : {"card.png", "card.bmp", "palette.bmp", "palette.png"}) {
    const Result r = Vesna(std::string("--picture ") + name + " --dump-data " + name + ".d");
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
  }
  EXPECT_EQ(ReadBytes(dir_ / "card.png.d/picture.bmp"), ReadBytes(dir_ / "card.bmp.d/picture.bmp"));
  EXPECT_EQ(ReadBytes(dir_ / "palette.png.d/picture.bmp"),
            ReadBytes(dir_ / "palette.bmp.d/picture.bmp"));
}

// A camera's orientation tag turns the picture upright: here the stored pictures are turned a
// quarter left, and tag 6 says to turn them right again. The upright one is then cropped as an
// upright photo: its upper part, where a red band lies at 20-40 % of its height, stays.
TEST_F(OwnGreeting, JpegOrientationIsFollowed) {
  const std::uint8_t tiff[] = {'I',  'I', 42, 0, 8, 0, 0, 0, 1, 0,  // one entry
                               0x12, 1,   3,  0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
  auto tag = [&](const char* stored_name, const char* name) {
    const Bytes stored = ReadBytes(dir_ / stored_name);
    Bytes tagged = {0xFF, 0xD8, 0xFF, 0xE1, 0, 6 + sizeof tiff + 2, 'E', 'x', 'i', 'f', 0, 0};
    tagged.insert(tagged.end(), std::begin(tiff), std::end(tiff));
    tagged.insert(tagged.end(), stored.begin() + 2, stored.end());
    Write(name, tagged);
  };
  auto shown_in = [&](const char* dump) {
    return [bmp = ReadBytes(dir_ / dump / "picture.bmp")](int x, int y) {
      const std::uint8_t* entry = &bmp[54 + 4 * bmp[1078 + (199 - y) * 320 + x]];
      return std::array<int, 3>{entry[2] >> 2, entry[1] >> 2, entry[0] >> 2};
    };
  };
  ASSERT_TRUE(
      Convert("-size 400x300 xc:'rgb(128,128,128)' -type TrueColor -fill red -draw 'rectangle 0,0 "
              "59,44' -fill blue "
              "-draw 'rectangle 340,255 399,299' -rotate -90 -quality 95 left.jpg"));
  tag("left.jpg", "upright.jpg");
  ASSERT_EQ(Vesna("--picture upright.jpg --dump-data up").status, 0);
  const auto shown = shown_in("up");
  EXPECT_GT(shown(8, 8)[0], 55);
  EXPECT_LT(shown(8, 8)[2], 8);
  EXPECT_GT(shown(311, 191)[2], 55);
  EXPECT_LT(shown(311, 191)[0], 8);

  ASSERT_TRUE(Convert(
      "-size 450x800 xc:'rgb(128,128,128)' -type TrueColor -fill red -draw 'rectangle 0,160 "
      "449,320' -rotate -90 -quality 95 portrait_left.jpg"));
  tag("portrait_left.jpg", "portrait.jpg");
  ASSERT_EQ(Vesna("--picture portrait.jpg --dump-data portrait").status, 0);
  const auto portrait = shown_in("portrait");
  for (const int y : {45, 90, 125}) EXPECT_GT(portrait(160, y)[0], 55) << y;
  for (const int y : {20, 150}) EXPECT_LT(portrait(160, y)[0], 40) << y;
}

// A 1x1 picture fills the screen with its colour; a 10,000 x 10,000 one is read row by row,
// so the program's memory stays near what the intro itself needs.
TEST_F(OwnGreeting, TinyAndHugePictures) {
  WriteGreyPng(dir_ / "dot.png", 1, 1);
  ASSERT_EQ(Vesna("--picture dot.png --dump-data dot").status, 0);
  const Bytes dot = ReadBytes(dir_ / "dot/picture.bmp");
  ASSERT_EQ(dot.size(), 65'078u);
  EXPECT_EQ(std::count(dot.begin() + 1078, dot.end(), dot[1078]), 64'000);

  const Result builtin = Vesna("--dump-data builtin");
  WriteGreyPng(dir_ / "huge.png", 10'000, 10'000);
  const Result huge = Vesna("--picture huge.png --dump-data huge");
  ASSERT_EQ(huge.status, 0) << huge.err;
  std::printf("peak memory: %ld KiB without a picture, %ld KiB for 10,000 x 10,000\n",
              builtin.peak_kib, huge.peak_kib);
  EXPECT_LT(huge.peak_kib, builtin.peak_kib + 64 * 1024);  // the pixels alone are 100 MB
  WriteGreyPng(dir_ / "too_wide.png", 70'000, 1);
  EXPECT_EQ(
      Vesna("--picture too_wide.png").err,
      "too_wide.png: 70000x1 pixels is too large (at most 65535 a side and 200 megapixels)\n");
}

// The docs' photo: white text has less than 3:1 contrast over a fifth of it as it is, and
// over less than a twentieth once the bright parts are toned down, the default; a focus at
// the photo's left edge crops another part of it.
TEST_F(OwnGreeting, PictureStyleAndFocus) {
  const std::string coffee = "--picture " VESNA_SOURCE_DIR "/docs/greeting/coffee.jpg";
  ASSERT_EQ(Vesna(coffee + " --picture-style natural --dump-data natural").status, 0);
  ASSERT_EQ(Vesna(coffee + " --dump-data readable").status, 0);
  ASSERT_EQ(Vesna(coffee + " --picture-focus 0,0.5 --dump-data left").status, 0);
  const double before = greeting::LowContrastShare(ReadBytes(dir_ / "natural/picture.bmp"));
  const double after = greeting::LowContrastShare(ReadBytes(dir_ / "readable/picture.bmp"));
  std::printf("white text under 3:1 on the coffee photo: %.1f %% natural, %.1f %% readable\n",
              100 * before, 100 * after);
  EXPECT_GT(before, 0.15);
  EXPECT_LT(after, 0.05);
  EXPECT_NE(ReadBytes(dir_ / "left/picture.bmp"), ReadBytes(dir_ / "readable/picture.bmp"));
}

// A baseline JPEG is read a row at a time, so a 48-megapixel one needs little more than its
// file (and the sanitizers' share). A progressive one keeps its coefficients whole while its scans
// come in, 2 bytes a sample: at 4:4:4, 6 bytes a pixel; it is read within that and a working
// margin.
TEST_F(OwnGreeting, LargeJpegsAreReadWithinTheirMemory) {
  ASSERT_TRUE(Convert("-size 8000x6000 gradient:white-navy -sampling-factor 1x1 baseline.jpg"));
  ASSERT_TRUE(Convert("baseline.jpg -interlace JPEG progressive.jpg"));
  const Result builtin = Vesna("--dump-data builtin");
  const Result baseline = Vesna("--picture baseline.jpg --dump-data baseline");
  const Result progressive = Vesna("--picture progressive.jpg --dump-data progressive");
  ASSERT_EQ(baseline.status, 0) << baseline.err;
  ASSERT_EQ(progressive.status, 0) << progressive.err;
  std::printf("peak memory for 8000 x 6000 at 4:4:4: %ld KiB baseline, %ld KiB progressive\n",
              baseline.peak_kib, progressive.peak_kib);
  const long file_kib = static_cast<long>(fs::file_size(dir_ / "baseline.jpg") >> 10);
  EXPECT_LT(baseline.peak_kib, builtin.peak_kib + file_kib + 64 * 1024);  // the pixels: 144 MB
  EXPECT_LT(progressive.peak_kib, builtin.peak_kib + (8000L * 6000 * 6 >> 10) + 64 * 1024);
  EXPECT_EQ(ReadBytes(dir_ / "baseline/picture.bmp").size(), 65'078u);
}

// A progressive JPEG of a few blocks that declares the largest picture read (14142 x 14142 at
// 4:4:4, 1.2 GB of coefficients): its data ends in the first scan, and there it is refused,
// before the coefficients it declares are filled in. Where that memory is not to be had, it is
// refused as such, not as damaged (not under the sanitizers, which need more address space).
TEST_F(OwnGreeting, AJpegDeclaringMoreThanItHoldsIsRefusedWithoutItsMemory) {
  ASSERT_TRUE(Convert("-size 16x16 xc:olive -sampling-factor 1x1 -interlace JPEG small.jpg"));
  Bytes jpeg = ReadBytes(dir_ / "small.jpg");
  const std::array<std::uint8_t, 2> progressive_frame = {0xFF, 0xC2};
  const auto frame =
      std::search(jpeg.begin(), jpeg.end(), progressive_frame.begin(), progressive_frame.end());
  ASSERT_LT(frame + 9, jpeg.end());
  std::copy_n(std::array<std::uint8_t, 4>{0x37, 0x3E, 0x37, 0x3E}.begin(), 4, frame + 5);
  Write("huge.jpg", jpeg);
  const Result builtin = Vesna("--dump-data builtin");
  const Result r = Vesna("--picture huge.jpg --dump-data d");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "huge.jpg: the JPEG is damaged (Corrupt JPEG data: premature end of data "
            "segment)\n");
  EXPECT_LT(r.peak_kib, builtin.peak_kib + 64 * 1024);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const test_support::Ran limited = test_support::RunInFolder(
      dir_, VESNA_PROGRAM, "--picture huge.jpg --dump-data d", 300, "ulimit -v 1000000;");
  EXPECT_EQ(limited.status, 2);
  EXPECT_EQ(ReadText(dir_ / "err.txt"), "huge.jpg: the JPEG needs more memory than there is\n");
#endif
}

// --- tune ---

// A module of one's own plays from the first tick: the log starts with the chip's reset and
// the first line's writes, as the player makes them for that module.
TEST_F(OwnGreeting, AnOwnTunePlaysAndABadOneIsRefused) {
  const std::string fixtures = VESNA_SOURCE_DIR "/tests/fixtures/music/";
  ASSERT_EQ(
      Vesna("--headless --tune " + fixtures + "effects.rad --keys esc@1 --opl-log o.txt").status,
      0);
  std::vector<std::string> expected;
  for (const std::string& line : Lines(fixtures + "effects.opl"))
    if (line.rfind("0 ", 0) == 0 || line.rfind("1 ", 0) == 0) expected.push_back(line);
  const std::vector<std::string> log = Lines(dir_ / "o.txt");
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(),
                                     log.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  EXPECT_EQ(log[expected.size()].rfind("2 ", 0) == 0 || log[expected.size()].rfind("1 ", 0) != 0,
            true);

  Bytes module = ReadBytes(fixtures + "effects.rad");
  module[16] = 17;  // a version this player does not play
  Write("v17.rad", module);
  const Result r = Vesna("--headless --tune v17.rad --trace t.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("v17.rad: not a module the player can play: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
}

// A file of another kind given as the tune is named for what it is, whatever its size.
TEST_F(OwnGreeting, ATuneOfAnotherKindIsNamed) {
  ASSERT_TRUE(Convert("-size 400x300 plasma:red-blue photo.jpg"));
  Write("song.mp3", std::string("\xFF\xFB\x90\x64", 4) + std::string(100'000, '\x55'));
  Write("song.ogg", std::string("OggS\0\x02", 6) + std::string(300, '\0'));
  Write("words.txt", "Happy 8 March!\n");
  const std::string sound =
      ", not a module: the player takes Reality AdLib Tracker 1.0 modules (.rad), music "
      "written for the FM chip, not recorded sound\n";
  const struct {
    const char* file;
    std::string message;
  } cases[] = {
      {"photo.jpg", "photo.jpg: this is a JPEG picture, not a module: did you mean --picture?\n"},
      {"song.mp3", "song.mp3: this is an MP3 sound file" + sound},
      {"song.ogg", "song.ogg: this is an Ogg sound file" + sound},
      {"words.txt", "words.txt: this is a text, not a module: did you mean --text?\n"},
  };
  for (const auto& c : cases) {
    const Result r = Vesna(std::string("--headless --tune ") + c.file);
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err, c.message);
  }
}

// --text - reads the words from standard input, and names it in its messages.
TEST_F(OwnGreeting, TheTextFromStandardInput) {
  const auto run = [&](const std::string& words) {
    Write("in.txt", words);
    const std::string command = "cd '" + dir_.string() +
                                "' && '" VESNA_PROGRAM "' --text - --dump-data d <in.txt 2>err.txt";
    return WEXITSTATUS(std::system(command.c_str()));
  };
  ASSERT_EQ(run("Hi, Mum!\n"), 0);
  EXPECT_EQ(ReadBytes(dir_ / "d/greeting.raw"),
            greeting::ConvertText(Bytes{'H', 'i', ',', ' ', 'M', 'u', 'm', '!', '\n'}).greeting);
  EXPECT_EQ(run("Hi\n\tMum"), 2);
  EXPECT_EQ(ReadText(dir_ / "err.txt"),
            "standard input:2:1: a tab; use spaces (the scroller has no tab stops)\n");
}

// --- card ---

TEST_F(OwnGreeting, ACardKeepsTheGreetingAndADamagedOneIsRefused) {
  Write("mum.txt", "Hello, Mum!\n");
  WriteGreyPng(dir_ / "grey.png", 40, 30);
  const std::string own =
      "--text mum.txt --picture grey.png --picture-fit pad --tune " VESNA_SOURCE_DIR
      "/tests/fixtures/music/effects.rad";
  ASSERT_EQ(Vesna(own + " --dump-data own").status, 0);
  ASSERT_EQ(Vesna(own + " --save-card mum.vesna").status, 0);
  ASSERT_EQ(Vesna("--card mum.vesna --dump-data card").status, 0);
  for (const char* item : {"greeting.raw", "font.raw", "picture.bmp", "tune.rad"})
    EXPECT_EQ(ReadBytes(dir_ / "card" / item), ReadBytes(dir_ / "own" / item)) << item;
  // An option beside the card replaces that item only.
  Write("dad.txt", "Hello, Dad!\n");
  ASSERT_EQ(Vesna("--card mum.vesna --text dad.txt --dump-data dad").status, 0);
  const std::string dad = "Hello, Dad!\n";
  const greeting::TextResult dad_text = greeting::ConvertText(Bytes(dad.begin(), dad.end()));
  EXPECT_EQ(ReadBytes(dir_ / "dad/greeting.raw"), dad_text.greeting);
  EXPECT_EQ(ReadBytes(dir_ / "dad/font.raw"), dad_text.font);
  EXPECT_EQ(ReadBytes(dir_ / "dad/tune.rad"), ReadBytes(dir_ / "own/tune.rad"));

  // The card keeps the words as typed and their layout, through a card saved from a card too.
  const std::string long_line = "Happy International Women's Day, dear Mum and Gran!\n";
  Write("long.txt", long_line);
  ASSERT_EQ(Vesna("--text long.txt --center --save-card long.vesna").status, 0);
  ASSERT_EQ(Vesna("--card long.vesna --save-card again.vesna").status, 0);
  for (const char* name : {"long.vesna", "again.vesna"}) {
    greeting::Card kept;
    std::string problem;
    ASSERT_TRUE(greeting::ReadCard(ReadBytes(dir_ / name), kept, problem)) << problem;
    EXPECT_EQ(std::string(kept.words.begin(), kept.words.end()), long_line) << name;
    EXPECT_TRUE(kept.layout.wrap && kept.layout.center) << name;
  }

  const Bytes card = ReadBytes(dir_ / "mum.vesna");
  Write("cut.vesna", Bytes(card.begin(), card.end() - 5));
  Result r = Vesna("--headless --card cut.vesna --trace t.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("cut.vesna: cut short at byte ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
  Bytes damaged = card;
  damaged[100] ^= 1;
  Write("damaged.vesna", damaged);
  r = Vesna("--card damaged.vesna");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "damaged.vesna: chunk 'FONT' at byte 33 is damaged (its CRC-32 does not match)\n");

  // A card from before the font travelled in cards plays its text with the built-in font.
  ASSERT_EQ(
      Vesna("--card " VESNA_SOURCE_DIR "/tests/fixtures/greeting/text_only.vesna --dump-data old")
          .status,
      0);
  const auto builtin_font = data::Font();
  EXPECT_EQ(ReadBytes(dir_ / "old/font.raw"), Bytes(builtin_font.begin(), builtin_font.end()));
}

// The screen's CRC-32 on trace line `line`.
std::string TraceScreen(const std::vector<std::string>& trace, std::size_t line) {
  std::istringstream fields(trace.at(line - 1));
  std::string n, code, screen;
  fields >> n >> code >> screen;
  return screen;
}

std::string Crc(const std::uint8_t* bytes) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08lx", crc32(0, bytes, 64'000));
  return crc;
}

// A title of her own is the burning logo's bitmap and the lilies' caption: the run shows the
// picture --dump-data writes and burns the logo it writes, frame by frame as the scene's own
// code makes them from those bytes.
TEST_F(OwnGreeting, ATitleBurnsInTheLogoAndStandsOnTheLilies) {
  const std::string title = "Dzień Matki i Kobiet";
  ASSERT_EQ(Vesna("--headless --title '" + title + "' --dump-data data").status, 0);
  const Bytes logo = ReadBytes(dir_ / "data/logo.raw");
  Bytes expected;
  std::string problem;
  ASSERT_TRUE(greeting::TitleLogo(title, expected, problem)) << problem;
  EXPECT_EQ(logo, expected);
  EXPECT_EQ(greeting::CheckLogo(logo), "");
  const Bytes picture = ReadBytes(dir_ / "data/picture.bmp");
  ASSERT_TRUE(greeting::CaptionPicture(title, data::UncaptionedPicture(), expected, problem));
  EXPECT_EQ(picture, expected);

  ASSERT_EQ(Vesna("--headless --title '" + title + "' --trace trace.txt --keys esc@400").status, 0);
  const std::vector<std::string> trace = Lines(dir_ / "trace.txt");
  platform::Plane screen{};
  for (int y = 0; y < 200; ++y)
    std::copy_n(&picture[1078 + (199 - y) * 320], 320, &screen[y * 320]);
  EXPECT_EQ(TraceScreen(trace, 1), Crc(screen.data()));

  constexpr std::size_t kLogoStart = 64 + 60 + 64;
  auto plane_a = std::make_unique<platform::Plane>();
  auto plane_b = std::make_unique<platform::Plane>();
  auto plane_c = std::make_unique<platform::Plane>();
  std::copy(logo.begin(), logo.end(), plane_a->begin());
  scenes::PrepareLogo(*plane_a);
  scenes::BurningLogo state;
  for (std::size_t frame = 1; frame <= 150; ++frame) {
    scenes::UpdateOscillators(state);
    scenes::StampLogo(*plane_a, *plane_c, state);
    scenes::ZoomFeedback(*plane_c, *plane_b);
    scenes::BlurAndDecay(*plane_b, *plane_c);
    // Shown after the frame's retrace, so seen at the next one.
    if (frame % 10 != 0) continue;
    EXPECT_EQ(TraceScreen(trace, kLogoStart + frame + 1), Crc(plane_c->data())) << frame;
  }

  // On her own photo only when she asks; the logo always.
  ASSERT_TRUE(Convert("-size 64x48 gradient:pink-navy photo.png"));
  ASSERT_EQ(Vesna("--title Mum --picture photo.png --dump-data plain").status, 0);
  ASSERT_EQ(Vesna("--title Mum --picture photo.png --title-on-picture --dump-data titled").status,
            0);
  ASSERT_EQ(Vesna("--picture photo.png --dump-data photo").status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "plain/picture.bmp"), ReadBytes(dir_ / "photo/picture.bmp"));
  EXPECT_NE(ReadBytes(dir_ / "titled/picture.bmp"), ReadBytes(dir_ / "photo/picture.bmp"));
  EXPECT_EQ(ReadBytes(dir_ / "plain/logo.raw"), ReadBytes(dir_ / "titled/logo.raw"));

  // The card keeps the title's logo and words, and plays them.
  ASSERT_EQ(Vesna("--title '" + title + "' --save-card t.vesna").status, 0);
  ASSERT_EQ(Vesna("--card t.vesna --dump-data card").status, 0);
  for (const char* item : {"logo.raw", "picture.bmp"})
    EXPECT_EQ(ReadBytes(dir_ / "card" / item), ReadBytes(dir_ / "data" / item)) << item;
  greeting::Card card;
  const Bytes card_bytes = ReadBytes(dir_ / "t.vesna");
  ASSERT_TRUE(greeting::ReadCard(card_bytes, card, problem)) << problem;
  EXPECT_EQ(std::string(card.title.begin(), card.title.end()), title);

  const Result r = Vesna("--headless --title '🦄' --trace t.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("--title: '🦄' (U+1F984) is not in the title's fonts", 0), 0u) << r.err;
}

}  // namespace
