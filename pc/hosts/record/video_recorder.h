// Records a run as a video with its sound through Debian's ffmpeg, started as a child process
// that reads raw frames on its standard input and raw samples on descriptor 3.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/clock.h"
#include "pc/hosts/chip_renderer.h"
#include "pc/vga.h"

namespace pc {

class Machine;

class VideoRecorder : public SampleSink {
 public:
  ~VideoRecorder() override;
  // Starts ffmpeg writing `path` (.mp4 or .webm), the sound at `volume_tenths` of a decibel. False
  // with a message when it cannot start.
  bool Start(const std::string& path, int volume_tenths, std::string& error);
  std::string ClippingReport() const { return renderer_ ? renderer_->ClippingReport() : ""; }
  void Write(const Instant& when, std::uint8_t reg, std::uint8_t value);
  // Adds the frame on screen now, after the sound up to now.
  void Frame(const Machine& m);
  // Whether ffmpeg has stopped taking the streams; the recording is then over.
  bool failed() const { return failed_; }
  // Ends both streams at `end` and waits for ffmpeg. False with a message if anything failed.
  bool Finish(const Instant& end, std::string& error);

 private:
  bool Take(const std::int16_t* samples, std::size_t count) override;  // into the sound pipe
  bool Send(int fd, const void* bytes, std::size_t size);
  void Listen();  // reads what ffmpeg has said so far
  bool ChildExited();
  void EndChild(bool kill_it);
  void Fail(const std::string& what);
  void ClosePipes();

  std::string path_;
  pid_t child_ = -1;
  int video_fd_ = -1;
  int audio_fd_ = -1;
  int said_fd_ = -1;  // ffmpeg's standard error
  std::string said_;  // what it has said, the end of it
  int status_ = 0;    // its exit status, once it has exited
  bool exited_ = false;
  bool failed_ = false;
  std::string what_;  // what went wrong, once failed
  std::unique_ptr<ChipRenderer> renderer_;
  std::array<std::uint8_t, kScreenBytes * 3> rgb_{};
};

}  // namespace pc
