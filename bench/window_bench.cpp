// One "=" in the real window, on an empty tape and on a tape of 100,000
// lines, including the queued scroll; and one digit key on an entry of 0 and
// of 10,000 digits, where the line edit's text is copied and laid out again
// (the engine's own part is O(1)). Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/release/bench/tobrin_window_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "calculator2/main_window.h"
#include "core/fpu.h"

namespace {

void BM_WindowEqualsOnLongTape(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TForm1 form;
  form.show();
  form.ReadOut->setText("7");
  form.ButtonAdd->click();
  form.ReadOut->setText("5");
  for (int i = 0; i < state.range(0); ++i) form.ButtonEquals->click();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    form.ButtonEquals->click();
    QCoreApplication::processEvents();  // the scroll to the end
  }
}
BENCHMARK(BM_WindowEqualsOnLongTape)->Arg(0)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_WindowDigitOnLongEntry(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TForm1 form;
  form.show();
  const std::string entry(static_cast<std::size_t>(state.range(0)), '7');
  for (auto _ : state) {
    state.PauseTiming();
    form.SetDisplayText(entry);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    form.Button1->click();
    QCoreApplication::processEvents();  // the repaint
  }
}
BENCHMARK(BM_WindowDigitOnLongEntry)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
