// The PNG reader on a file whose chunk claims far more bytes than the file holds: it is refused
// as cut short, and without the memory the chunk claims.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "greeting/native/image_file.h"

namespace greeting {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixture with a text chunk before its end that claims 1.8 GB and holds four bytes.
Bytes WithHugeText() {
  std::ifstream in(VESNA_SOURCE_DIR "/tests/fixtures/greeting/gradient.png", std::ios::binary);
  Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  png.resize(png.size() - 12);  // the IEND chunk
  const std::uint8_t text[] = {0x6E, 0, 0, 0, 't', 'E', 'X', 't', 'd', 'a', 't', 'e'};
  png.insert(png.end(), std::begin(text), std::end(text));
  return png;
}

// The most address space this process has held, in KiB: a fork starts it at what it holds.
long PeakKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
  return -1;
}

TEST(Png, AChunkLongerThanTheFileIsRefusedWithoutSettingItsLengthAside) {
  const Bytes png = WithHugeText();
  ASSERT_GT(png.size(), 100u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const long before = PeakKib();
    std::string problem;
    const bool decoded = ImageFileDecodes(png, problem);
    const long grown = PeakKib() - before;
    std::fprintf(stderr, "%s; the peak grew %ld KiB\n", problem.c_str(), grown);
    // A tenth of what the chunk claims, many times what the picture needs.
    _exit(before > 0 && !decoded && problem == "the PNG is cut short" && grown < (180 << 10) ? 0
                                                                                             : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace greeting
