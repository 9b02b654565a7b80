// The first frame of a video, the still a messenger shows before it is played: the greeting's
// picture as the intro shows it fully faded in, with the first lines of the words over it.
#pragma once

#include "driver/intro.h"
#include "hosts/record/video_recorder.h"

namespace driver {

enum class CoverStyle {
  kWords,    // the picture with the words, held for a second before the run
  kPicture,  // the bare picture, in place of the run's first (black) frame
};

// No cover for a picture other than the intro's 320x200 BMP.
pc::VideoCover VideoCover(const IntroData& in_use, CoverStyle style);

}  // namespace driver
