// StreamSynth: stamped writes land on their exact samples, from a span or from the queue.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "os/spsc_queue.h"
#include "pc/opl2/stream.h"
#include "tests/opl2/voice.h"

namespace {

using os::SpscQueue;
using pc::opl2::SpanSource;
using pc::opl2::StampedWrite;
using pc::opl2::StreamSynth;

// A carrier voice set up at sample 0, keyed on at 1000, retuned at 1500, keyed off at 2100.
std::vector<StampedWrite> Song() {
  std::vector<StampedWrite> w;
  for (const auto& [reg, value] : std::vector<std::pair<int, int>>{
           {0x20, 0x00}, {0x40, 0x3F}, {0x60, 0x00}, {0x23, 0x21}, {0x63, 0xF0}, {0x83, 0x05}}) {
    w.push_back({0, static_cast<std::uint8_t>(reg), static_cast<std::uint8_t>(value)});
  }
  w.push_back({1000, 0xA0, 0x44});
  w.push_back({1000, 0xB0, 0x32});
  w.push_back({1500, 0xA0, 0x80});
  w.push_back({2100, 0xB0, 0x12});
  return w;
}

constexpr std::size_t kLength = 4000;

TEST(StreamSynth, WritesApplyAtTheirSample) {
  const auto writes = Song();
  StreamSynth synth;
  SpanSource source(writes);
  std::vector<std::int16_t> out(kLength);
  synth.Render(out.data(), out.size(), source);
  EXPECT_EQ(out, opl2_test::OneSampleAtATime(writes, kLength));
  EXPECT_EQ(out[1000], 0) << "the key-on's own sample sounds the state before it";
  EXPECT_NE(out[1001], 0);
  EXPECT_EQ(synth.position(), kLength);
}

TEST(StreamSynth, ChunkSizesDoNotMatter) {
  const auto writes = Song();
  StreamSynth synth;
  SpanSource source(writes);
  std::vector<std::int16_t> out(kLength);
  std::size_t done = 0;
  for (std::size_t chunk : {1, 999, 1, 0, 499, 2, 600, 37}) {
    synth.Render(out.data() + done, chunk, source);
    done += chunk;
  }
  synth.Render(out.data() + done, kLength - done, source);
  EXPECT_EQ(out, opl2_test::OneSampleAtATime(writes, kLength));
}

TEST(StreamSynth, LateWriteAppliesAtOnce) {
  auto writes = Song();
  StreamSynth synth;
  std::vector<std::int16_t> out(kLength);
  SpanSource early(std::span<const StampedWrite>(writes).first(6));
  synth.Render(out.data(), 1200, early);
  // The key-on stamped 1000 arrives when 1200 samples are out: it is heard from 1200.
  SpanSource late(std::span<const StampedWrite>(writes).subspan(6));
  synth.Render(out.data() + 1200, kLength - 1200, late);
  for (std::size_t i = 6; i < 8; ++i) writes[i].sample = 1200;
  EXPECT_EQ(out, opl2_test::OneSampleAtATime(writes, kLength));
}

TEST(SpscQueue, KeepsOrderAcrossThreads) {
  constexpr std::size_t kCount = 200'000;
  SpscQueue<std::size_t, 64> queue;
  std::thread producer([&queue] {
    for (std::size_t i = 0; i < kCount; ++i) {
      while (!queue.TryPush(i)) std::this_thread::yield();
    }
  });
  std::size_t expected = 0;
  while (expected < kCount) {
    if (const std::size_t* v = queue.Front()) {
      ASSERT_EQ(*v, expected);
      queue.Pop();
      ++expected;
    }
  }
  producer.join();
  EXPECT_EQ(queue.Front(), nullptr);
}

TEST(SpscQueue, FullRingRefusesPush) {
  SpscQueue<int, 4> queue;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.TryPush(i));
  EXPECT_FALSE(queue.TryPush(4));
  queue.Pop();
  EXPECT_TRUE(queue.TryPush(4));
  EXPECT_EQ(*queue.Front(), 1);
}

// The window host's shape: a producer thread stamps writes ahead of the audio thread, which
// renders a block once the producer has published every write up to its end. The ring holds
// more than a block's writes, so the producer never waits on a block still to be rendered.
TEST(StreamSynth, FromQueueMatchesSpan) {
  std::vector<StampedWrite> writes = Song();
  for (std::uint64_t s = 2200; s < 40'000; s += 97) {
    writes.push_back({s, 0xA0, static_cast<std::uint8_t>(s)});
    writes.push_back({s, 0xB0, static_cast<std::uint8_t>(0x20 | (s & 0x1F))});
  }
  constexpr std::size_t kTotal = 40'000;
  constexpr std::size_t kBlock = 256;
  SpscQueue<StampedWrite, 32> queue;
  std::atomic<std::uint64_t> published{0};  // every write stamped before this is queued
  std::thread producer([&] {
    for (std::size_t i = 0; i < writes.size(); ++i) {
      while (!queue.TryPush(writes[i])) std::this_thread::yield();
      const bool last_at_stamp = i + 1 == writes.size() || writes[i + 1].sample > writes[i].sample;
      if (last_at_stamp) published.store(writes[i].sample + 1, std::memory_order_release);
    }
    published.store(UINT64_MAX, std::memory_order_release);
  });
  StreamSynth synth;
  std::vector<std::int16_t> out(kTotal);
  for (std::size_t at = 0; at < kTotal; at += kBlock) {
    const std::size_t n = std::min(kBlock, kTotal - at);
    while (published.load(std::memory_order_acquire) < at + n) std::this_thread::yield();
    synth.Render(out.data() + at, n, queue);
  }
  producer.join();
  EXPECT_EQ(out, opl2_test::OneSampleAtATime(writes, kTotal));
}

}  // namespace
