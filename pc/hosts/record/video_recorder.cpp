#include "pc/hosts/record/video_recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

#ifndef __EMSCRIPTEN__
// The frame rate of mode 13h as an exact fraction: 25,175,000 / 359,200 reduced.
constexpr const char* kFrameRate = "125875/1796";

// The inputs are raw with their formats given, so ffmpeg is told not to probe them: probing
// one pipe for long while the other fills would stall both sides.
void AddRawInput(std::vector<std::string>& args, std::initializer_list<const char*> format,
                 const char* pipe) {
  args.insert(args.end(), format.begin(), format.end());
  args.insert(args.end(), {"-probesize", "32", "-analyzeduration", "0", "-thread_queue_size",
                           "1024", "-i", pipe});
}

// Sharp pixels at 4:3: every pixel becomes a 5x6 block, so 320x200 fills 1600x1200.
std::vector<std::string> FfmpegArguments(const std::string& path, bool webm) {
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel",
                                   "error",  "-nostdin",     "-y"};
  AddRawInput(args,
              {"-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", "320x200", "-framerate",
               kFrameRate},
              "pipe:0");
  AddRawInput(args, {"-f", "s16le", "-sample_rate", "49716", "-ac", "1"}, "pipe:3");
  args.insert(args.end(), {"-vf", "scale=1600:1200:flags=neighbor,setsar=1"});
  if (webm) {
    args.insert(args.end(), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8",
                             "-crf", "30", "-b:v", "0", "-pix_fmt", "yuv420p", "-c:a", "libopus",
                             "-b:a", "128k", "-ar", "48000"});
  } else {
    args.insert(args.end(),
                {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
                 "-c:a", "aac", "-b:a", "192k", "-ar", "48000", "-movflags", "+faststart"});
  }
  args.push_back("file:" + path);  // never read as an option or a protocol
  return args;
}

bool MakePipe(int fds[2]) {
  return pipe2(fds, O_CLOEXEC) == 0;
}
#endif

// How long ffmpeg may take no bytes at all before it is taken to have stopped reading: its input
// queues hold many seconds of frames, so a working encoder never pauses this long. Once it has
// said something (at -loglevel error, only errors), a short pause is enough.
constexpr auto kLongestStall = std::chrono::seconds(20);
constexpr auto kLongestStallAfterAMessage = std::chrono::seconds(1);
constexpr int kPollMilliseconds = 100;

// What ffmpeg said, as one line: its lines joined, the last few hundred characters.
std::string OneLine(const std::string& said) {
  std::string line;
  std::size_t start = 0;
  while (start < said.size()) {
    std::size_t end = said.find_first_of("\r\n", start);
    if (end == std::string::npos) end = said.size();
    std::string part = said.substr(start, end - start);
    while (!part.empty() && (part.back() == ' ' || part.back() == '-')) part.pop_back();
    if (!part.empty()) line += (line.empty() ? "" : "; ") + part;
    start = end + 1;
  }
  return line.size() > 300 ? "..." + line.substr(line.size() - 300) : line;
}

}  // namespace

VideoRecorder::~VideoRecorder() {
  ClosePipes();
  EndChild(true);
  if (said_fd_ >= 0) close(said_fd_);
}

// ffmpeg reads the frames on its standard input and the sound on descriptor 3; what it says
// comes back through a third pipe. It runs in a process group of its own, so that Ctrl+C
// reaches only vesna, which then ends the streams and lets ffmpeg complete the file.
bool VideoRecorder::Start(const std::string& path, [[maybe_unused]] int volume_tenths,
                          std::string& error) {
  const bool webm = EndsWith(path, ".webm");
  if (!webm && !EndsWith(path, ".mp4")) {
    error = path + ": the video must be a .mp4 or a .webm file";
    return false;
  }
  path_ = path;
#ifdef __EMSCRIPTEN__
  error = path + ": a page starts no ffmpeg; record the video with the native vesna";
  return false;
#else
  int video[2], audio[2], said[2];
  if (!MakePipe(video) || !MakePipe(audio) || !MakePipe(said)) {
    error = std::string("cannot make pipes for ffmpeg: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, video[0], 0);
  posix_spawn_file_actions_adddup2(&actions, audio[0], 3);
  posix_spawn_file_actions_adddup2(&actions, said[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> args = FfmpegArguments(path, webm);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&child_, "ffmpeg", &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  for (const int fd : {video[0], audio[0], said[1]}) close(fd);
  video_fd_ = video[1];
  audio_fd_ = audio[1];
  said_fd_ = said[0];
  if (spawned != 0) {
    child_ = -1;
    ClosePipes();
    error = spawned == ENOENT ? std::string("ffmpeg was not found; install Debian's ffmpeg package")
                              : std::string("cannot start ffmpeg: ") + std::strerror(spawned);
    return false;
  }
  for (const int fd : {video_fd_, audio_fd_, said_fd_})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::signal(SIGPIPE, SIG_IGN);  // a dead ffmpeg shows as a failed write, not a dead vesna
  renderer_ = std::make_unique<ChipRenderer>(*this, volume_tenths);
  return true;
#endif
}

void VideoRecorder::Listen() {
  char buffer[4096];
  ssize_t n;
  while (said_fd_ >= 0 && (n = read(said_fd_, buffer, sizeof buffer)) > 0) {
    said_.append(buffer, static_cast<std::size_t>(n));
    if (said_.size() > 8192) said_.erase(0, said_.size() - 4096);
  }
}

// Never blocks on a child that has stopped reading: the pipe is written as far as it takes,
// and while it is full ffmpeg's messages are read and its exit noticed.
bool VideoRecorder::Send(int fd, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  auto last_progress = std::chrono::steady_clock::now();
  while (size > 0 && !failed_) {
    const ssize_t n = write(fd, p, size);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
      last_progress = std::chrono::steady_clock::now();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      Fail(errno == EPIPE ? "ffmpeg ended early" : "ffmpeg stopped reading");
      break;
    }
    pollfd fds[2] = {{fd, POLLOUT, 0}, {said_fd_, POLLIN, 0}};
    poll(fds, 2, kPollMilliseconds);
    Listen();
    if (ChildExited()) {
      Fail("ffmpeg ended early");
      break;
    }
    const auto limit = said_.empty() ? kLongestStall : kLongestStallAfterAMessage;
    if (std::chrono::steady_clock::now() - last_progress > limit) Fail("ffmpeg stopped reading");
  }
  return !failed_;
}

bool VideoRecorder::ChildExited() {
  if (child_ <= 0) return true;
  if (waitpid(child_, &status_, WNOHANG) != child_) return false;
  child_ = -1;
  exited_ = true;
  return true;
}

// Ends ffmpeg: waits for it, or, after a failure, kills it first; it cannot be relied on.
void VideoRecorder::EndChild(bool kill_it) {
  if (child_ <= 0) return;
  if (kill_it) kill(child_, SIGKILL);
  while (waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  exited_ = true;
}

void VideoRecorder::Fail(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  what_ = what;
  EndChild(true);
  ClosePipes();
}

bool VideoRecorder::Take(const std::int16_t* samples, std::size_t count) {
  return Send(audio_fd_, samples, count * sizeof *samples);
}

void VideoRecorder::Write(const Instant& when, std::uint8_t reg, std::uint8_t value) {
  renderer_->Write(when, reg, value);
}

void VideoRecorder::Frame(const Machine& m) {
  Listen();
  renderer_->RenderUntil(DotInstant(m.now()).OplSample());
  if (failed_) return;
  const auto& dac = m.vga().dac.Entries();
  for (int i = 0; i < kScreenBytes; ++i) {
    const std::uint8_t colour = m.vga().memory[i];
    for (int c = 0; c < 3; ++c) rgb_[i * 3 + c] = Scale6To8(dac[colour * 3 + c]);
  }
  Send(video_fd_, rgb_.data(), rgb_.size());
}

void VideoRecorder::ClosePipes() {
  for (int* fd : {&video_fd_, &audio_fd_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

// The streams end, ffmpeg completes the file and says what it has to say, then exits.
bool VideoRecorder::Finish(const Instant& end, std::string& error) {
  if (!failed_) renderer_->RenderUntil(end.OplSample());
  ClosePipes();
  if (said_fd_ >= 0) {
    fcntl(said_fd_, F_SETFL, fcntl(said_fd_, F_GETFL) & ~O_NONBLOCK);
    Listen();  // to the end of what it says: it has exited or been killed by then
    close(said_fd_);
    said_fd_ = -1;
  }
  EndChild(false);
  const bool ffmpeg_ok = exited_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  if (!failed_ && ffmpeg_ok) {
    if (!said_.empty()) std::fprintf(stderr, "%s", said_.c_str());
    return true;
  }
  if (!failed_) what_ = "ffmpeg failed";
  const std::string said = OneLine(said_);
  error = path_ + ": " + what_ + (said.empty() ? "" : " (ffmpeg: " + said + ")") +
          "; the video is incomplete";
  return false;
}

}  // namespace pc
