// One "=" in the real window, on an empty tape and on a tape of 100,000
// lines, including the queued scroll. Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/release/bench/tobrin_window_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "calculator2/main_window.h"
#include "core/fpu.h"

namespace {

void BM_WindowEqualsOnLongTape(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TForm1 form;
  form.show();
  form.ReadOut->setText("7");
  form.ButtonAddClick();
  form.ReadOut->setText("5");
  for (int i = 0; i < state.range(0); ++i) form.ButtonEqualsClick();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    form.ButtonEqualsClick();
    QCoreApplication::processEvents();  // the scroll to the end
  }
}
BENCHMARK(BM_WindowEqualsOnLongTape)->Arg(0)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
