// The title drawn into the logo and the lilies' caption, for the native programs.
#include "data/title.h"
#include "driver/cli/own_greeting.h"
#include "greeting/title.h"

namespace driver {

// The title in the logo, and in the lilies' caption; on her own picture only when asked.
bool OwnGreeting::DrawTitle(const std::string& title, bool on_own_picture,
                            std::vector<std::string>& problems) {
  std::string problem;
  std::vector<std::uint8_t> logo, picture;
  const std::span<const std::uint8_t> bare = !bare_picture_.empty() ? bare_picture_
                                             : picture_.empty()     ? data::UncaptionedPicture()
                                                                : std::span<const std::uint8_t>();
  if (!greeting::TitleLogo(title, logo, problem) ||
      ((!bare.empty() || on_own_picture) &&
       !greeting::CaptionPicture(title, !bare.empty() ? bare : picture_, picture, problem))) {
    problems.push_back("--title: " + problem);
    return false;
  }
  logo_ = std::move(logo);
  title_.assign(title.begin(), title.end());
  if (!picture.empty()) picture_ = std::move(picture);
  return true;
}

bool OwnGreeting::CaptionBarePicture(const std::string& title, std::vector<std::string>& problems) {
  std::string problem;
  if (!greeting::CaptionPicture(title, bare_picture_, picture_, problem)) {
    problems.push_back("--picture: " + problem);
    return false;
  }
  return true;
}

}  // namespace driver
