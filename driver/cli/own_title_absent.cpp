// The browser's program draws no title: its fonts would weigh on every visitor of the player
// page. The maker page draws a title with its own module and puts it in the card, which plays
// here as any card does.
#include "driver/cli/own_greeting.h"

namespace driver {

bool OwnGreeting::DrawTitle(const std::string&, bool, std::vector<std::string>& problems) {
  problems.push_back("--title: a title is drawn by the maker page in the browser");
  return false;
}

bool OwnGreeting::CaptionBarePicture(const std::string&, std::vector<std::string>& problems) {
  problems.push_back("--title: a title is drawn by the maker page in the browser");
  return false;
}

}  // namespace driver
