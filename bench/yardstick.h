// The yardstick every benchmark program reads its kernels against: a memcpy of one 64,000-byte
// frame between two 64-byte aligned planes placed as the program places its own (768 bytes apart
// modulo 4 KiB), warmed first and measured in the same run. Both are timed in the thread's CPU
// time, so that a loaded machine slows neither the yardstick nor the kernels on paper. Each program
// starts with bench::Main, which refuses to report when the yardstick itself runs slower than
// kMinimumRate: then the machine or the buffers are at fault, and every ratio would flatter the
// kernels.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace bench {

// The calling thread's CPU time in seconds.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline constexpr double kMinimumRate = 4e9;  // bytes per second

// Made just before a benchmark's loop: when the benchmark ends it reports the loop's time per
// iteration as a multiple of the yardstick, as counter "x_memcpy".
class RatioToMemcpy {
 public:
  explicit RatioToMemcpy(benchmark::State& state) : state_(state), start_(CpuSeconds()) {}
  ~RatioToMemcpy();
  RatioToMemcpy(const RatioToMemcpy&) = delete;
  RatioToMemcpy& operator=(const RatioToMemcpy&) = delete;

 private:
  benchmark::State& state_;
  double start_;
};

int Main(int argc, char** argv);

}  // namespace bench

#define VESNA_BENCH_MAIN()          \
  int main(int argc, char** argv) { \
    return bench::Main(argc, argv); \
  }
