// The browser's program draws no title: its fonts would weigh on every visitor of the player
// page. The maker page draws a title with its own module and puts it in the card, which plays
// here as any card does.
#include "driver/cli/own_greeting.h"

namespace driver {

bool OwnGreeting::DrawTitle(const std::string&, bool, std::vector<std::string>& problems) {
  problems.push_back("--title: a title is drawn by the maker page in the browser");
  return false;
}

// The browser's program carries only the lilies, whose caption is painted in.
bool OwnGreeting::CaptionBarePicture(const std::string&, std::vector<std::string>& problems) {
  problems.push_back("--picture: this picture's caption is drawn by the maker page");
  return false;
}

}  // namespace driver
