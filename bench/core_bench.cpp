// The conversions beside the C library's on the same inputs, and "=" on a
// long tape. Run: build/release/bench/tobrin_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/calculator.h"
#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "core/text_host.h"

namespace {

using tobrin::Extended;

// Texts of the kind the display holds: typed entries and formatted results.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {
      "7",        "12",          "0.333333333333333", "3.14159265358979",
      "-2.5",     "1E-5",        "1.23456789012346E15", "99999999999999.9",
      "0.001234", "1.5E-300",    "6.02214076E23",     "12345678901234567890",
  };
  return texts;
}

std::vector<Extended> Values() {
  std::vector<Extended> values;
  for (const std::string& text : Texts()) values.push_back(tobrin::ParseNumber(text));
  values.push_back(Extended{1} / 3);
  values.push_back(Extended{2} / 7 * 1e100L);
  return values;
}

void BM_ParseNumber(benchmark::State& state) {
  tobrin::fpu::Init();
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(tobrin::ParseNumber(text));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ParseNumber);

void BM_strtold(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_strtold);

void BM_FormatNumber(benchmark::State& state) {
  tobrin::fpu::Init();
  const auto values = Values();
  for (auto _ : state) {
    for (Extended v : values) benchmark::DoNotOptimize(tobrin::FormatNumber(v));
  }
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatNumber);

// The same values for the C library, which knows only long double: the
// x87's format here, whichever back end the calculator uses.
std::vector<long double> LongDoubleValues() {
  static_assert(std::numeric_limits<long double>::digits == 64);
  std::vector<long double> values;
  for (Extended v : Values()) {
    const tobrin::ExtendedBits bits = tobrin::BitsOf(v);
    const std::uint16_t signExponent = bits.biasedExponent | (bits.negative ? 0x8000 : 0);
    long double x = 0;
    std::memcpy(&x, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    values.push_back(x);
  }
  return values;
}

void BM_snprintf(benchmark::State& state) {
  const auto values = LongDoubleValues();
  char buffer[64];
  for (auto _ : state) {
    for (long double v : values) {
      std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
      benchmark::DoNotOptimize(std::string(buffer));
    }
  }
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_snprintf);

// One "=" with 100,000 lines already on the tape: appending must not depend on
// the tape's length.
void BM_EqualsOnLongTape(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TextHost host;
  tobrin::Calculator calculator(host);
  host.SetDisplayText("7");
  calculator.ButtonAddClick();
  host.SetDisplayText("5");
  for (int i = 0; i < state.range(0); ++i) calculator.ButtonEqualsClick();
  for (auto _ : state) calculator.ButtonEqualsClick();
}
BENCHMARK(BM_EqualsOnLongTape)->Arg(0)->Arg(100'000);

}  // namespace

BENCHMARK_MAIN();
