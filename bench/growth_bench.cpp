// How the cost of a run grows with its length, fitted by Google Benchmark's
// complexity estimate over 10^3 ... 10^6. Each should come out O(N) or
// better in total, which is O(1) per key; the fit is printed for a reader to
// judge, and nothing here fails when it does not hold:
//   BM_DigitEntry          N digit keys on a fresh calculator
//   BM_EqualsOnGrowingTape N "=" keys, the tape growing by a line each
//   BM_ParseLongText       ParseNumber of an N-digit text
//   BM_TraceMemory         tobrin-keys --trace on N digit keys from stdin
//                          (the reproducer of its old quadratic memory);
//                          its "time" is the peak resident memory in KiB,
//                          so that the same fit applies to memory
// Run: build/release/bench/tobrin_growth_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/calculator.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "core/text_host.h"

namespace {

void BM_DigitEntry(benchmark::State& state) {
  tobrin::fpu::Init();
  for (auto _ : state) {
    tobrin::TextHost host;
    tobrin::Calculator calculator(host);
    for (std::int64_t i = 0; i < state.range(0); ++i) calculator.Button7Click();
    benchmark::DoNotOptimize(host.display.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DigitEntry)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Complexity();

void BM_EqualsOnGrowingTape(benchmark::State& state) {
  tobrin::fpu::Init();
  for (auto _ : state) {
    tobrin::TextHost host;
    tobrin::Calculator calculator(host);
    host.SetDisplayText("7");
    calculator.ButtonAddClick();
    host.SetDisplayText("5");
    for (std::int64_t i = 0; i < state.range(0); ++i) calculator.ButtonEqualsClick();
    benchmark::DoNotOptimize(host.tape.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EqualsOnGrowingTape)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ParseLongText(benchmark::State& state) {
  tobrin::fpu::Init();
  // Leading zeros keep the gathered value from overflowing, so every digit
  // of any length is read.
  std::string text = "0.";
  text.append(static_cast<std::size_t>(state.range(0)) - 15, '0');
  text += "123456789012345";
  for (auto _ : state) benchmark::DoNotOptimize(tobrin::ParseNumber(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLongText)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Complexity();

// Peak resident memory of tobrin-keys runs. A process started by fork()
// inherits its parent's peak, even across exec, so the runs are started by
// a helper forked at the very beginning, while this program is still small:
// it reads N from a pipe, runs tobrin-keys --trace on N digit keys, and
// answers with the run's peak in KiB.
class Spawner {
 public:
  void Start() {
    int request[2], answer[2];
    if (::pipe(request) != 0 || ::pipe(answer) != 0) std::abort();
    if (::fork() == 0) {
      ::close(request[1]);
      ::close(answer[0]);
      for (long n; ::read(request[0], &n, sizeof n) == sizeof n;) {
        const long kib = Run(n);
        if (::write(answer[1], &kib, sizeof kib) != sizeof kib) break;
      }
      ::_exit(0);
    }
    ::close(request[0]);
    ::close(answer[1]);
    request_ = request[1];
    answer_ = answer[0];
  }

  long PeakKiB(long n) const {
    long kib = -1;
    if (::write(request_, &n, sizeof n) != sizeof n ||
        ::read(answer_, &kib, sizeof kib) != sizeof kib || kib < 0) {
      std::abort();
    }
    return kib;
  }

 private:
  static long Run(long n) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tobrin-growth-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    for (long i = 0; i < n; ++i) {
      if (::write(fd, "1 ", 2) != 2) return -1;
    }
    ::lseek(fd, 0, SEEK_SET);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(fd, 0);
      ::dup2(::open("/dev/null", O_WRONLY), 1);
      ::execl(TOBRIN_KEYS_PATH, "tobrin-keys", "--trace", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ::close(fd);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
  }

  int request_ = -1;
  int answer_ = -1;
};

Spawner g_spawner;

void BM_TraceMemory(benchmark::State& state) {
  long kib = 0;
  for (auto _ : state) {
    kib = g_spawner.PeakKiB(state.range(0));
    state.SetIterationTime(static_cast<double>(kib) * 1e-9);  // shown as "ns" = KiB
  }
  state.counters["peak_KiB"] = static_cast<double>(kib);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TraceMemory)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
  g_spawner.Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
