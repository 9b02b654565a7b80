// Between a run and its encoder: the frames are made (scaled and turned into YUV) on worker
// threads and handed on with the sound between them, in the order they came, by a writer
// thread of their own. The run goes on meanwhile, held back only while the queue is full, so
// the run, the frames and the encoder all work at once.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "hosts/record/video_frame.h"
#include "pc/vga.h"

namespace pc {

class FrameQueue {
 public:
  // Where the queue hands the streams on, from its writer thread, in order.
  class Sink {
   public:
    virtual ~Sink() = default;
    // False once the sink has failed: nothing more is handed on.
    virtual bool Frame(std::span<const std::uint8_t> yuv) = 0;
    virtual bool Sound(std::span<const std::int16_t> samples) = 0;
  };

  // Frames of `width` x `height`, made by `makers` threads.
  FrameQueue(Sink& sink, int width, int height, int makers);
  ~FrameQueue();  // drops whatever has not been handed on
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  // Both false once the sink has failed.
  bool PushFrame(std::span<const std::uint8_t, kScreenBytes> screen,
                 const std::array<std::uint8_t, 768>& dac);
  bool PushSound(const std::int16_t* samples, std::size_t count);
  // Hands on everything queued and ends the threads. False if the sink failed.
  bool Drain();
  bool failed() const;

  // The machine's choice of makers: enough to keep ahead of an encoder that has the rest.
  static int Makers();

 private:
  enum class State { kSound, kWaiting, kMaking, kMade };
  struct Item {
    State state;
    std::vector<std::uint8_t> screen;
    std::array<std::uint8_t, 768> dac{};
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> yuv;
  };

  std::unique_ptr<Item> Spare();
  bool Push(std::unique_ptr<Item> item);
  void Make(int maker);
  void Write();
  void Stop();

  Sink& sink_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // an item came, was made or went, or the end came
  std::deque<std::unique_ptr<Item>> items_;
  std::vector<std::unique_ptr<Item>> spare_;  // handed on, kept for their buffers
  bool ending_ = false;                       // no more items come
  bool dropped_ = false;                      // what is left is not handed on
  bool failed_ = false;
  std::vector<std::unique_ptr<VideoFrameMaker>> makers_;
  std::vector<std::thread> threads_;  // the makers, then the writer
};

}  // namespace pc
