// VgmWriter: the file read back by an independent parser, and its failures.
#include <gtest/gtest.h>

#include "hosts/record/vgm_writer.h"
#include "tests/recording/file_bytes.h"

namespace {

using namespace recording_test;
using pc::VgmWriter;

struct Write {
  std::uint64_t position;
  std::uint8_t reg;
  std::uint8_t value;
  bool operator==(const Write&) const = default;
};

struct Parsed {
  std::vector<Write> writes;
  std::uint64_t end = 0;  // sum of all waits
  std::vector<std::u16string> tags;
  bool looped = false;          // the loop offset lands on a command
  std::uint64_t loop_from = 0;  // the position it lands at
};

std::u16string ReadUtf16(const std::vector<std::uint8_t>& b, std::size_t& at) {
  std::u16string s;
  for (char16_t c; (c = static_cast<char16_t>(Le16(b, at))) != 0; at += 2) s.push_back(c);
  at += 2;
  return s;
}

Parsed ParseVgm(const std::vector<std::uint8_t>& b) {
  Parsed p;
  EXPECT_EQ(Tag(b, 0), "Vgm ");
  EXPECT_EQ(Le32(b, 0x04) + 4, b.size()) << "EOF offset";
  EXPECT_EQ(Le32(b, 0x08), 0x151u);
  EXPECT_EQ(Le32(b, 0x50), 3'579'545u) << "YM3812 clock";
  std::size_t at = 0x34 + Le32(b, 0x34);
  EXPECT_GE(at, 0x80u);
  const std::size_t loop = Le32(b, 0x1C) == 0 ? 0 : 0x1C + Le32(b, 0x1C);
  for (bool done = false; !done && at < b.size();) {
    if (at == loop) {
      p.looped = true;
      p.loop_from = p.end;
    }
    const std::uint8_t cmd = b[at];
    if (cmd == 0x5A) {
      p.writes.push_back({p.end, b.at(at + 1), b.at(at + 2)});
      at += 3;
    } else if (cmd == 0x61) {
      p.end += Le16(b, at + 1);
      at += 3;
    } else if (cmd == 0x62 || cmd == 0x63) {
      p.end += cmd == 0x62 ? 735 : 882;
      at += 1;
    } else if (cmd >= 0x70 && cmd <= 0x7F) {
      p.end += cmd - 0x6F;
      at += 1;
    } else {
      EXPECT_EQ(cmd, 0x66) << "unexpected command at " << at;
      done = true;
      ++at;
    }
  }
  EXPECT_EQ(Le32(b, 0x18), p.end) << "total samples";
  EXPECT_EQ(loop != 0, p.looped) << "a loop offset between commands";
  if (p.looped) {
    EXPECT_EQ(Le32(b, 0x20), p.end - p.loop_from) << "loop samples";
  }
  const std::size_t gd3 = 0x14 + Le32(b, 0x14);
  EXPECT_EQ(gd3, at) << "GD3 follows the end command";
  EXPECT_EQ(Tag(b, gd3), "Gd3 ");
  EXPECT_EQ(Le32(b, gd3 + 4), 0x100u);
  EXPECT_EQ(gd3 + 12 + Le32(b, gd3 + 8), b.size());
  for (std::size_t t = gd3 + 12; t < b.size();) p.tags.push_back(ReadUtf16(b, t));
  return p;
}

TEST(VgmWriter, CommandStreamEqualsTheWrites) {
  // Gaps that take each form of wait: none, 1-16, 735, 882, long, longer than one 0x61.
  const std::vector<Write> writes = {
      {0, 0x01, 0x20},    {0, 0x20, 0x21},       {1, 0xA0, 0x44},
      {17, 0xB0, 0x32},   {752, 0x40, 0x10},     {1634, 0xB0, 0x12},
      {1650, 0x60, 0xF4}, {201'650, 0xBD, 0xC0}, {201'651, 0xC0, 0x0E}};
  const std::string path = TempPath("a.vgm");
  VgmWriter vgm;
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error, {.track = "Весна", .game = "vesna", .author = "vesna team"}))
      << error;
  for (const Write& w : writes) ASSERT_TRUE(vgm.Write(w.position, w.reg, w.value)) << vgm.error();
  ASSERT_TRUE(vgm.Close(300'000, error)) << error;
  const Parsed p = ParseVgm(ReadBytes(path));
  EXPECT_EQ(p.writes, writes);
  EXPECT_EQ(p.end, 300'000u);
  EXPECT_FALSE(p.looped);
  ASSERT_EQ(p.tags.size(), 11u);
  EXPECT_EQ(p.tags[0], u"Весна");
  EXPECT_EQ(p.tags[2], u"vesna");
  EXPECT_EQ(p.tags[6], u"vesna team");
}

// The loop offset lands on the first command at the loop's position; the loop runs to the end.
TEST(VgmWriter, LoopPointLandsOnTheWritesItRepeats) {
  const std::string path = TempPath("loop.vgm");
  VgmWriter vgm;
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error)) << error;
  ASSERT_TRUE(vgm.Write(0, 0x01, 0x20));
  ASSERT_TRUE(vgm.Write(100, 0xB0, 0x32));
  ASSERT_TRUE(vgm.MarkLoop(1000));
  ASSERT_TRUE(vgm.Write(1000, 0xA0, 0x44));
  ASSERT_TRUE(vgm.Write(5000, 0xB0, 0x12));
  ASSERT_TRUE(vgm.Close(9000, error)) << error;
  const Parsed p = ParseVgm(ReadBytes(path));
  EXPECT_TRUE(p.looped);
  EXPECT_EQ(p.loop_from, 1000u);
  EXPECT_EQ(p.writes.size(), 4u);
}

TEST(VgmWriter, Gd3ReplacesMalformedUtf8) {
  const std::string path = TempPath("bad.vgm");
  VgmWriter vgm;
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error, {.track = "a\xC3(b\xF0\x9F\x8E\xB5"})) << error;
  ASSERT_TRUE(vgm.Close(0, error)) << error;
  EXPECT_EQ(ParseVgm(ReadBytes(path)).tags.at(0), u"a\uFFFD(b\U0001F3B5");
}

TEST(VgmWriter, PositionGoingBackIsAnError) {
  const std::string path = TempPath("back.vgm");
  VgmWriter vgm;
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error)) << error;
  ASSERT_TRUE(vgm.Write(100, 0x20, 1));
  EXPECT_FALSE(vgm.Write(99, 0x20, 2));
  EXPECT_NE(vgm.error().find("99"), std::string::npos) << vgm.error();
  EXPECT_FALSE(vgm.Close(200, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(VgmWriter, EndBeforeLastWriteIsAnError) {
  const std::string path = TempPath("end.vgm");
  VgmWriter vgm;
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error)) << error;
  ASSERT_TRUE(vgm.Write(100, 0x20, 1));
  EXPECT_FALSE(vgm.Close(50, error));
}

TEST(VgmWriter, FileErrorsNameTheFile) {
  VgmWriter vgm;
  std::string error;
  EXPECT_FALSE(vgm.Open("/nonexistent-dir/x.vgm", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.vgm: No such file or directory"), std::string::npos)
      << error;
  ASSERT_TRUE(vgm.Open("/dev/full", error)) << error;
  EXPECT_TRUE(vgm.Write(10, 0x20, 1));
  EXPECT_FALSE(vgm.Close(20, error));
  EXPECT_NE(error.find("/dev/full: No space left on device"), std::string::npos) << error;
}

// A stream that passes the limit ends exactly there, with the header, the end command and
// the GD3 tag in place; writes past it are left out.
TEST(VgmWriter, StopsAtItsLimitWithAValidHeader) {
  const std::string path = TempPath("limit.vgm");
  VgmWriter vgm({.samples = 50'000});
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error, {.track = "t"})) << error;
  ASSERT_TRUE(vgm.Write(0, 0x20, 1));
  ASSERT_TRUE(vgm.MarkLoop(1000));
  ASSERT_TRUE(vgm.Write(1000, 0x20, 2));
  EXPECT_FALSE(vgm.Write(70'000, 0x20, 3));
  EXPECT_FALSE(vgm.Write(80'000, 0x20, 4));
  EXPECT_FALSE(vgm.Close(90'000, error));
  EXPECT_EQ(error, path +
                       ": stopped at 0:00:01.1, the most a VGM file holds; the file is "
                       "complete up to there");
  const Parsed p = ParseVgm(ReadBytes(path));
  EXPECT_EQ(p.writes, (std::vector<Write>{{0, 0x20, 1}, {1000, 0x20, 2}}));
  EXPECT_EQ(p.end, 50'000u);
  EXPECT_TRUE(p.looped);
  EXPECT_EQ(p.tags.at(0), u"t");
}

// The file's size counts too: the end command and the GD3 tag always find room.
TEST(VgmWriter, StopsBeforeItsSizeLimit) {
  const std::string path = TempPath("size.vgm");
  VgmWriter vgm({.bytes = 0x80 + 300});
  std::string error;
  ASSERT_TRUE(vgm.Open(path, error)) << error;
  std::uint64_t written = 0;
  while (vgm.Write(written * 20, 0x20, 1)) ++written;
  EXPECT_FALSE(vgm.Close(written * 20 + 5, error));
  EXPECT_NE(error.find("the most a VGM file holds"), std::string::npos) << error;
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  EXPECT_LE(bytes.size(), 0x80u + 300);
  EXPECT_EQ(ParseVgm(bytes).writes.size(), written);
}

// A disk that fills part way through: the stream is cut after its last whole command and
// ended there, and the header says so (no GD3 tag: there was no room for it).
TEST(VgmWriter, FullDiskLeavesAValidStream) {
  const std::string path = TempPath("full.vgm");
  VgmWriter vgm;
  std::string error;
  {
    const FullDiskAt full(100'003);  // in the middle of a command
    ASSERT_TRUE(vgm.Open(path, error)) << error;
    ASSERT_TRUE(vgm.MarkLoop(0));
    for (std::uint64_t i = 0; i < 100'000 && vgm.Write(i * 20, 0x20, 1); ++i) {
    }
    EXPECT_FALSE(vgm.Close(2'000'000, error));
  }
  EXPECT_NE(error.find("File too large; the file is complete up to "), std::string::npos) << error;
  const std::vector<std::uint8_t> b = ReadBytes(path);
  ASSERT_GE(b.size(), 0x81u);
  EXPECT_EQ(b.back(), 0x66) << "ends with the end command";
  EXPECT_EQ(Le32(b, 0x04) + 4, b.size());
  EXPECT_EQ(Le32(b, 0x14), 0u) << "no GD3 tag";
  // Walk it: whole commands only, the waits adding up to the total, the loop to its end.
  std::uint64_t samples = 0;
  std::size_t at = 0x80;
  for (; at < b.size() && b[at] != 0x66; at += 3) {
    if (b[at] == 0x61)
      samples += Le16(b, at + 1);
    else if (b[at] != 0x5A)
      ADD_FAILURE() << "command " << int(b[at]) << " at " << at;
  }
  EXPECT_EQ(at + 1, b.size());
  EXPECT_EQ(Le32(b, 0x18), samples);
  EXPECT_EQ(Le32(b, 0x20), samples) << "the loop runs from the start to the end";
  EXPECT_EQ(samples, (100'003u - 0x80 - 3) / 6 * 20);
}

}  // namespace
