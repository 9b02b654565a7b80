#include "hosts/sdl/audio_output.h"

#include <algorithm>
#include <cstring>

#include "hosts/sdl/sdl_library.h"
#include "pc/opl2/chip.h"

namespace pc {

AudioOutput::~AudioOutput() {
  if (device_ != 0) Sdl().CloseAudioDevice(device_);
  if (started_) Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundDevice> OpenSoundDevice(int volume_tenths, std::string& warning) {
  auto device = std::make_unique<AudioOutput>(volume_tenths);
  if (!device->Open(warning)) return nullptr;
  return device;
}

bool AudioOutput::Open(std::string& warning) {
  std::string why;
  if (OpenSdl(why) == nullptr) {
    warning = "no sound device (" + why + ")";
    return false;
  }
  Sdl().SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");  // the audio thread: SCHED_RR
  if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warning = std::string("no sound device (") + Sdl().GetError() + ")";
    return false;
  }
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kSampleRate);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    warning = std::string("no sound device (") + Sdl().GetError() + ")";
    return false;
  }
  Sdl().PauseAudioDevice(device_, 0);
  return true;
}

// How far the synthesis is ahead of where the wall clock says it should be: the latency behind
// the virtual clock. Positive before sample 0 is due, and when a device eats samples faster
// than its nominal rate; the caller then plays silence instead of running ahead.
std::int64_t AudioOutput::SamplesAhead() const {
  const std::int64_t origin = origin_ns_.load(std::memory_order_acquire);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const std::int64_t elapsed_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - origin;
  const std::int64_t due = elapsed_ns / 1000 * static_cast<std::int64_t>(kSampleRate) / 1'000'000;
  return static_cast<std::int64_t>(synth_.position()) -
         (due - static_cast<std::int64_t>(kLatencySamples));
}

void AudioOutput::StartClock(std::chrono::steady_clock::time_point origin) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(origin.time_since_epoch());
  origin_ns_.store(std::max<std::int64_t>(1, ns.count()), std::memory_order_release);
}

// With the device paused SDL runs no callback, so the audio thread's state can be set here.
void AudioOutput::Pause() {
  Sdl().PauseAudioDevice(device_, 1);
}

void AudioOutput::Resume(std::chrono::nanoseconds paused_for) {
  origin_ns_.fetch_add(paused_for.count(), std::memory_order_acq_rel);
  backlog_end_ = {};  // the break was asked for, not a device running dry
  Sdl().PauseAudioDevice(device_, 0);
}

// A full queue means the audio thread has stalled for over a second: the write waits on the
// main flow's side rather than the main flow blocking.
void AudioOutput::Push(const Instant& when, std::uint8_t reg, std::uint8_t value) {
  const opl2::StampedWrite write = {when.OplSample(), reg, value};
  if (waiting_.empty() && queue_.TryPush(write)) return;
  waiting_.push_back(write);
  HandOn();
}

void AudioOutput::Reached(std::uint64_t /*dot*/) {
  HandOn();
}

void AudioOutput::HandOn() {
  while (!waiting_.empty() && queue_.TryPush(waiting_.front())) waiting_.pop_front();
}

// The device is modelled as playing what it was handed without a break, holding at most two
// callbacks' worth ahead (SDL double-buffers). A callback that comes after that backlog has
// played out, with 5 ms to spare for the scheduler, left the device with nothing to play.
void AudioOutput::NoteTiming(std::size_t n) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  const auto period = microseconds(n * 1'000'000 / kSampleRate);
  if (backlog_end_ != steady_clock::time_point{} && now > backlog_end_ + milliseconds(5))
    CountLateCallback();
  backlog_end_ = std::min(std::max(backlog_end_, now) + period, now + 2 * period);
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioOutput*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(bytes) / 2);
}

void AudioOutput::Fill(std::int16_t* out, std::size_t n) {
  NoteTiming(n);
  if (silenced_.load(std::memory_order_relaxed) ||
      origin_ns_.load(std::memory_order_acquire) == 0) {
    std::memset(out, 0, n * 2);
    return;
  }
  const std::int64_t ahead = SamplesAhead();
  const std::size_t quiet =
      ahead > kDriftAllowance ? static_cast<std::size_t>(std::min<std::int64_t>(ahead, n)) : 0;
  std::memset(out, 0, quiet * 2);
  const opl2::StampedWrite* next = queue_.Front();
  if (next != nullptr && next->sample < synth_.position())
    CountLateWrite(synth_.position() - next->sample);
  synth_.Render(out + quiet, n - quiet, queue_);
  Scale(out + quiet, n - quiet);
}

}  // namespace pc
