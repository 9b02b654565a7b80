// A person's own greeting from the command line: the files --text, --picture, --tune and
// --card name, read and converted into the items a run uses in place of the built-in ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "driver/cli/command_line.h"
#include "driver/intro.h"
#include "greeting/card.h"
#include "greeting/picture.h"
#include "greeting/text.h"

namespace driver {

class OwnGreeting {
 public:
  // Reads and converts every file named; false with every problem found, one line each.
  bool Load(const GreetingFiles& files, std::vector<std::string>& problems);
  // The items in use: the person's own where given, the built-in ones elsewhere.
  IntroData InUse() const;
  // The items in use, as a card keeps them.
  greeting::Card AsCard() const;

 private:
  bool LoadText(const std::string& path, const greeting::TextOptions& options,
                std::vector<std::string>& problems);
  bool LoadPicture(const std::string& path, const greeting::PictureOptions& options,
                   std::vector<std::string>& problems);
  bool LoadTune(const std::string& path, std::vector<std::string>& problems);
  bool LoadCard(const std::string& path, std::vector<std::string>& problems);
  bool DrawTitle(const std::string& title, bool on_own_picture, std::vector<std::string>& problems);
  // The built-in picture in use, captioned with `title` where its caption goes.
  bool CaptionBarePicture(const std::string& title, std::vector<std::string>& problems);

  std::vector<std::uint8_t> text_;
  std::vector<std::uint8_t> font_;
  std::vector<char32_t> characters_;
  std::vector<std::uint8_t> picture_;
  std::span<const std::uint8_t> bare_picture_;  // a built-in picture's, without its caption
  std::vector<std::uint8_t> tune_;
  std::vector<std::uint8_t> logo_;
  std::vector<std::uint8_t> title_;  // UTF-8
  std::vector<std::uint8_t> words_;  // the text's words as typed, UTF-8
  greeting::TextOptions layout_;
};

// The retrace at which a headless run presses Escape when its key script has none: when the
// greeting text has scrolled off the screen, plus the margin the built-in text gets by the
// end at retrace 6,200.
std::uint64_t HeadlessEscapeRetrace(std::span<const std::uint8_t> greeting);

}  // namespace driver
