// The conversions beside the C library's on the same inputs, and "=" on a
// long tape. Run: build/release/bench/tobrin_bench

#include <benchmark/benchmark.h>

#include <sstream>

#include "core/tape.h"
#include "core/tape_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/calculator.h"
#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "core/text_host.h"

namespace {

using tobrin::Extended;

// Two input sets, picked by the benchmark's argument:
//   0  typical: texts of the kind the display holds, typed entries and
//      formatted results, and the values behind them;
//   1  10,000 seeded random texts and values spread over the whole exponent
//      range, where the C library's slow paths show.
// Each conversion and its C library counterpart run on the same inputs.

const std::vector<std::string>& TypicalTexts() {
  static const std::vector<std::string> texts = {
      "7",        "12",       "0.333333333333333",   "3.14159265358979",
      "-2.5",     "1E-5",     "1.23456789012346E15", "99999999999999.9",
      "0.001234", "1.5E-300", "6.02214076E23",       "12345678901234567890",
  };
  return texts;
}

// mt19937_64's output is fixed by the standard (unlike the distributions'),
// so the sets are the same on every platform.
class Random {
 public:
  std::uint64_t Next() { return engine_(); }
  // Uniform enough in [low, high] for a benchmark's inputs.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::mt19937_64 engine_{20261215};
};

constexpr int kRandomCount = 10'000;

// Display texts with 1 to 15 significant digits, laid out as the display
// lays them out: a quarter in fixed notation, the rest with a decimal
// exponent anywhere from the smallest subnormal's to the largest value's.
std::vector<std::string> RandomTexts() {
  Random random;
  std::vector<std::string> texts;
  texts.reserve(kRandomCount);
  while (texts.size() < kRandomCount) {
    const int count = static_cast<int>(random.Between(1, 15));
    std::string digits(1, static_cast<char>('1' + random.Between(0, 8)));
    for (int k = 1; k < count; ++k) digits += static_cast<char>('0' + random.Between(0, 9));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The exponent of the first digit, as the display's "E" shows it.
    const std::int64_t exponent =
        random.Between(0, 3) == 0 ? random.Between(-4, 14) : random.Between(-4950, 4931);
    std::string text = random.Between(0, 1) ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
      text += digits.front();
      if (digits.size() > 1) text += "." + digits.substr(1);
      text += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        text += digits + std::string(whole - digits.size(), '0');
      } else {
        text += digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    texts.push_back(text);
  }
  return texts;
}

const std::vector<std::string>& Texts(std::int64_t set) {
  static const std::vector<std::string> random = RandomTexts();
  return set == 0 ? TypicalTexts() : random;
}

// Values from every corner of the format: the limits, subnormals, and random
// bits with a quarter of the exponents in the fixed-notation range.
std::vector<Extended> RandomValues() {
  using Limits = std::numeric_limits<Extended>;
  std::vector<Extended> values = {
      Limits::max(),      -Limits::max(),       Limits::min(),
      -Limits::min(),     Limits::denorm_min(), Limits::min() - Limits::denorm_min(),
      Limits::infinity(),
  };
  Random random;
  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  while (values.size() < kRandomCount) {
    tobrin::ExtendedBits bits{};
    bits.negative = random.Between(0, 1) != 0;
    const std::int64_t pick = random.Between(0, 99);
    if (pick < 2) {
      bits.biasedExponent = 0;  // subnormal
      bits.significand = random.Next() >> 1;
    } else {
      // 2^-14 to 2^50 spans the fixed-notation magnitudes.
      bits.biasedExponent = static_cast<std::uint16_t>(
          pick < 27 ? random.Between(16383 - 14, 16383 + 50) : random.Between(1, 0x7FFE));
      bits.significand = random.Next() | kLeadingBit;
    }
    values.push_back(tobrin::FromBits(bits));
  }
  return values;
}

const std::vector<Extended>& Values(std::int64_t set) {
  static const std::vector<Extended> typical = [] {
    std::vector<Extended> values;
    for (const std::string& text : TypicalTexts()) values.push_back(tobrin::ParseNumber(text));
    values.push_back(Extended{1} / 3);
    values.push_back(Extended{2} / 7 * 1e100L);
    return values;
  }();
  static const std::vector<Extended> random = RandomValues();
  return set == 0 ? typical : random;
}

void BM_ParseNumber(benchmark::State& state) {
  tobrin::fpu::Init();
  const auto& texts = Texts(state.range(0));
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(tobrin::ParseNumber(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseNumber)->Arg(0)->Arg(1);

void BM_strtold(benchmark::State& state) {
  const auto& texts = Texts(state.range(0));
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_strtold)->Arg(0)->Arg(1);

void BM_FormatNumber(benchmark::State& state) {
  tobrin::fpu::Init();
  const auto& values = Values(state.range(0));
  for (auto _ : state) {
    for (Extended v : values) benchmark::DoNotOptimize(tobrin::FormatNumber(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumber)->Arg(0)->Arg(1);

// The same values for the C library, which knows only long double: the
// x87's format here, whichever back end the calculator uses.
std::vector<long double> LongDoubleValues(std::int64_t set) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  std::vector<long double> values;
  for (Extended v : Values(set)) {
    const tobrin::ExtendedBits bits = tobrin::BitsOf(v);
    values.push_back(tobrin::LongDoubleOf(
        {static_cast<std::uint16_t>(bits.biasedExponent | (bits.negative ? 0x8000 : 0)),
         bits.significand}));
  }
  return values;
}

// Into a buffer on the stack, as FormatNumber writes into its NumberText.
void BM_snprintf(benchmark::State& state) {
  const auto values = LongDoubleValues(state.range(0));
  for (auto _ : state) {
    for (long double v : values) {
      char buffer[32];
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", v));
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_snprintf)->Arg(0)->Arg(1);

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

// Saving a tape of range(0) lines, as text (range(1) 0) or CSV (1), into
// memory: what the window writes to the file in one piece.
void BM_SaveTape(benchmark::State& state) {
  tobrin::Tape tape;
  for (long i = 0; i < state.range(0); ++i) tape.Append("123456.78+9.5=123466.28");
  for (auto _ : state) {
    std::ostringstream out;
    if (state.range(1)) {
      tobrin::WriteTapeCsv(tape, ',', out);
    } else {
      tobrin::WriteTapeText(tape, out);
    }
    benchmark::DoNotOptimize(out.tellp());
  }
}
BENCHMARK(BM_SaveTape)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->ArgNames({"lines", "csv"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
