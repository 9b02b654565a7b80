// The native video output: Debian's ffmpeg, started as a child process in a process group of
// its own, reading raw frames on its standard input and raw samples on descriptor 3; what it
// says comes back through a third pipe. Ctrl+C reaches only vesna, which then ends the streams
// and lets ffmpeg complete the file; a second Ctrl+C asks ffmpeg to stop where it has got to
// (the file stays playable), a third kills it.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/record/frame_queue.h"
#include "hosts/record/video_output.h"
#include "os/files.h"
#include "os/stop_signals.h"
#include "pc/clock.h"

namespace pc {
namespace {

// The frame rate of mode 13h as an exact fraction, or a part of it.
std::string FrameRate(int retraces_per_frame) {
  const Rate rate =
      Reduced(kFrameRate.num, kFrameRate.den * static_cast<std::uint64_t>(retraces_per_frame));
  return std::to_string(rate.num) + "/" + std::to_string(rate.den);
}

// The inputs are raw with their formats given, so ffmpeg is told not to probe them: probing
// one pipe for long while the other fills would stall both sides. The frames' queue is short,
// so that what ffmpeg holds unencoded when the run stops is a moment's work; the sound's is
// long, since its packets are small and may run ahead of the frames.
void AddRawInput(std::vector<std::string>& args, std::vector<std::string> format, const char* queue,
                 const char* pipe) {
  args.insert(args.end(), format.begin(), format.end());
  args.insert(args.end(), {"-probesize", "32", "-analyzeduration", "0", "-thread_queue_size", queue,
                           "-i", pipe});
}

// `file`: where ffmpeg writes, which need not be named as the format is.
// What libvpx is asked for of a bitrate, which it overshoots.
constexpr std::uint32_t kVp9Percent = 85;

std::vector<std::string> FfmpegArguments(const VideoFormat& f, const std::string& file) {
  const VideoPreset& p = *f.preset;
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel",
                                   "error",  "-nostdin",     "-y"};
  AddRawInput(args,
              {"-f", "rawvideo", "-pixel_format", "yuv420p", "-video_size",
               std::to_string(p.width) + "x" + std::to_string(p.height), "-framerate",
               FrameRate(p.retraces_per_frame)},
              "8", "pipe:0");
  AddRawInput(args, {"-f", "s16le", "-sample_rate", std::to_string(kOplSampleRate), "-ac", "1"},
              "1024", "pipe:3");
  // The frames are BT.709 at limited range already (video_frame.h); the tags say so.
  args.insert(args.end(), {"-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries",
                           "bt709", "-color_trc", "bt709", "-color_range", "tv"});
  const std::string audio_rate = std::to_string(p.audio_bits_per_second);
  const std::string video_rate = std::to_string(f.video_bits_per_second);
  const std::string vp9_rate = std::to_string(f.video_bits_per_second / 100 * kVp9Percent);
  if (f.webm) {
    args.insert(args.end(),
                {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1"});
    if (p.crf != 0)
      args.insert(args.end(), {"-crf", std::to_string(p.crf + 12), "-b:v", "0"});
    else  // libvpx's average rate ran 40 % over on the tunnel, its constant rate still 10-20 %
      args.insert(args.end(), {"-b:v", vp9_rate, "-minrate", vp9_rate, "-maxrate", vp9_rate});
    args.insert(args.end(), {"-c:a", "libopus", "-b:a", audio_rate, "-ar", "48000"});
  } else {
    args.insert(args.end(), {"-c:v", "libx264", "-preset", p.crf != 0 ? "veryfast" : "medium"});
    if (p.crf != 0)
      args.insert(args.end(), {"-crf", std::to_string(p.crf)});
    else
      args.insert(args.end(), {"-b:v", video_rate});
    args.insert(args.end(),
                {"-c:a", "aac", "-b:a", audio_rate, "-ar", "48000", "-movflags", "+faststart"});
  }
  args.insert(args.end(), {"-f", f.webm ? "webm" : "mp4"});
  args.push_back("file:" + file);  // never read as an option or a protocol
  return args;
}

bool MakePipe(int fds[2]) {
  return pipe2(fds, O_CLOEXEC) == 0;
}

// The most a pipe may hold here (1 MiB unless the system says otherwise), so that ffmpeg and
// the writer wait on each other less often than at the default 64 KiB.
int LargestPipe() {
  int bytes = 1 << 20;
  if (std::FILE* f = std::fopen("/proc/sys/fs/pipe-max-size", "re")) {
    if (std::fscanf(f, "%d", &bytes) != 1) bytes = 1 << 20;
    std::fclose(f);
  }
  return bytes;
}

// How long ffmpeg may take no bytes at all before it is taken to have stopped reading: a working
// encoder never pauses this long. Once it has said something (at -loglevel error, only errors),
// or a stop signal has come, a short pause is enough.
constexpr auto kLongestStall = std::chrono::seconds(20);
constexpr auto kShortStall = std::chrono::seconds(1);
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

// The frames are made and written on the queue's threads, which alone touch ffmpeg and its
// pipes until Close has drained the queue.
class FfmpegOutput : public VideoOutput, public FrameQueue::Sink {
 public:
  ~FfmpegOutput() override {
    abandoned_ = true;
    queue_.reset();
    ClosePipes();
    EndChild(true);
    if (said_fd_ >= 0) close(said_fd_);
  }
  bool Start(const VideoFormat& format, std::string& error);
  bool TakeFrame(std::span<const std::uint8_t, kScreenBytes> screen,
                 const std::array<std::uint8_t, 768>& dac) override {
    return queue_->PushFrame(screen, dac);
  }
  bool TakeSound(const std::int16_t* samples, std::size_t count) override {
    return queue_->PushSound(samples, count);
  }
  bool failed() const override { return failed_; }
  bool Close(std::string& error) override;

 private:
  bool Frame(std::span<const std::uint8_t> yuv) override {
    return Send(video_fd_, yuv.data(), yuv.size());
  }
  bool Sound(std::span<const std::int16_t> samples) override {
    return Send(audio_fd_, samples.data(), samples.size_bytes());
  }
  bool Send(int fd, const void* bytes, std::size_t size);
  void Listen();
  bool ChildExited();
  void EndChild(bool kill_it);
  void Fail(const std::string& what);
  void ClosePipes();
  void AwaitEnd();
  std::uintmax_t FileSize() const;

  std::string path_;
  os::Replacement file_;  // the video, written beside its name until complete
  pid_t child_ = -1;
  pid_t group_ = -1;  // ffmpeg's process group, which goes on after it with anything it started
  int video_fd_ = -1;
  int audio_fd_ = -1;
  int said_fd_ = -1;  // ffmpeg's standard error
  std::string said_;  // what it has said, the end of it
  int status_ = 0;    // its exit status, once it has exited
  bool exited_ = false;
  std::atomic<bool> failed_ = false;
  std::atomic<bool> abandoned_ = false;  // the output goes without Close: stop writing
  std::unique_ptr<FrameQueue> queue_;
  bool killed_by_hand_ = false;  // a third stop signal came while ffmpeg completed the file
  std::string what_;             // what went wrong, once failed
};

bool FfmpegOutput::Start(const VideoFormat& format, std::string& error) {
  path_ = format.path;
  if (!file_.Begin(path_, error)) return false;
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
  std::vector<std::string> args = FfmpegArguments(format, file_.written());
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
  group_ = child_;
  for (const int fd : {video_fd_, audio_fd_, said_fd_})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  for (const int fd : {video_fd_, audio_fd_}) fcntl(fd, F_SETPIPE_SZ, LargestPipe());
  std::signal(SIGPIPE, SIG_IGN);  // a dead ffmpeg shows as a failed write, not a dead vesna
  queue_ = std::make_unique<FrameQueue>(*this, format.preset->width, format.preset->height,
                                        FrameQueue::Makers());
  return true;
}

// Reads what ffmpeg has said so far, never waiting: a child of ffmpeg may hold the pipe open
// long after ffmpeg itself has gone.
void FfmpegOutput::Listen() {
  char buffer[4096];
  ssize_t n;
  while (said_fd_ >= 0 && (n = read(said_fd_, buffer, sizeof buffer)) > 0) {
    said_.append(buffer, static_cast<std::size_t>(n));
    if (said_.size() > 8192) said_.erase(0, said_.size() - 4096);
  }
}

// Never blocks on a child that has stopped reading: the pipe is written as far as it takes,
// and while it is full ffmpeg's messages are read and its exit noticed.
bool FfmpegOutput::Send(int fd, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  auto last_progress = std::chrono::steady_clock::now();
  while (size > 0 && !failed_ && !abandoned_) {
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
    const auto limit = said_.empty() && os::CaughtStopSignal() == 0 ? kLongestStall : kShortStall;
    if (std::chrono::steady_clock::now() - last_progress > limit) Fail("ffmpeg stopped reading");
  }
  return !failed_;
}

bool FfmpegOutput::ChildExited() {
  if (child_ <= 0) return true;
  if (waitpid(child_, &status_, WNOHANG) != child_) return false;
  child_ = -1;
  exited_ = true;
  return true;
}

// Ends ffmpeg: waits for it, or, after a failure, kills it first with everything it started,
// since it cannot be relied on.
void FfmpegOutput::EndChild(bool kill_it) {
  if (kill_it && group_ > 0) killpg(group_, SIGKILL);
  if (child_ <= 0) return;
  while (waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  exited_ = true;
}

void FfmpegOutput::Fail(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  what_ = what;
  EndChild(true);
  ClosePipes();
}

void FfmpegOutput::ClosePipes() {
  for (int* fd : {&video_fd_, &audio_fd_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

std::uintmax_t FfmpegOutput::FileSize() const {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file_.written(), ec);
  return ec ? 0 : size;
}

// Waits for ffmpeg to complete the file, listening to it and to stop signals meanwhile. It is
// taken to have stopped working when it neither exits nor writes for as long as a stall.
void FfmpegOutput::AwaitEnd() {
  os::CountFurtherStopSignals();
  const int signals_before = os::StopSignalCount();
  bool interrupted = false;
  std::uintmax_t size = FileSize();
  auto last_growth = std::chrono::steady_clock::now();
  while (!ChildExited()) {
    pollfd fds[1] = {{said_fd_, POLLIN, 0}};
    poll(fds, 1, kPollMilliseconds);
    Listen();
    const int more = os::StopSignalCount() - signals_before;
    if (more >= 1 && !interrupted) {
      interrupted = true;
      std::fprintf(stderr, "stopping ffmpeg now: %s ends where the encoder has got to\n",
                   path_.c_str());
      killpg(child_, SIGINT);  // ffmpeg then writes the file's index and exits
    }
    if (more >= 2) {
      killed_by_hand_ = true;
      Fail("ffmpeg was killed before it completed the file");
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (const std::uintmax_t grown = FileSize(); grown != size) {
      size = grown;
      last_growth = now;
    }
    if (now - last_growth > kLongestStall) Fail("ffmpeg stopped working");
  }
}

bool FfmpegOutput::Close(std::string& error) {
  queue_->Drain();
  ClosePipes();
  if (!failed_) AwaitEnd();
  Listen();
  if (said_fd_ >= 0) close(said_fd_);
  said_fd_ = -1;
  const bool ffmpeg_ok = exited_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  // Whatever it left running goes with it, at once: its group lives on while any of it runs,
  // so the group's number is not yet another's.
  EndChild(true);
  group_ = -1;
  if (!failed_ && ffmpeg_ok) {
    if (!said_.empty()) std::fprintf(stderr, "%s", said_.c_str());
    return file_.Commit(error);
  }
  // What ffmpeg left would not play, and would have taken the place of a video that does.
  file_.Drop();
  if (!failed_) what_ = "ffmpeg failed";
  const std::string said = killed_by_hand_ ? "" : OneLine(said_);
  error = path_ + ": " + what_ + (said.empty() ? "" : " (ffmpeg: " + said + ")") +
          (file_.replaces() ? "; the earlier video is kept" : "; no video is made");
  return false;
}

}  // namespace

std::unique_ptr<VideoOutput> OpenVideoOutput(const VideoFormat& format, std::string& error) {
  auto output = std::make_unique<FfmpegOutput>();
  if (!output->Start(format, error)) return nullptr;
  return output;
}

}  // namespace pc
