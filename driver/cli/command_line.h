// The command line of `vesna`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "driver/cli/video_cover.h"
#include "greeting/picture.h"
#include "greeting/text.h"
#include "hosts/run_options.h"

namespace driver {

// A person's own greeting: the files that replace the built-in text, picture and tune.
struct GreetingFiles {
  std::string text;
  std::string picture;  // a file, or the name of a built-in picture
  std::string tune;
  std::string card;       // read first; --text, --picture and --tune replace its items
  std::string save_card;  // --save-card: where to keep the greeting in use
  greeting::PictureOptions picture_options;
  greeting::TextOptions text_options;  // --wrap, --no-wrap, --center
  std::optional<std::string> title;    // --title: her words in the logo and on the lilies
  bool title_on_picture = false;       // --title-on-picture: on her own photo too
  bool Any() const {
    return !text.empty() || !picture.empty() || !tune.empty() || !card.empty() || title;
  }
};

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  bool help = false;
  bool version = false;
  bool list = false;       // --list: the built-in pictures and tunes
  bool short_run = false;  // --short: the scenes before the words cut short
  CoverStyle video_cover = CoverStyle::kWords;
  int scale = 3;
  std::string dump_dir;
  GreetingFiles greeting;
  pc::RunOptions session;
};

// Parses argv; on a mistake returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);

std::string UsageText();

}  // namespace driver
