// The real window on Qt's offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/release/bench/tobrin_window_bench
// runs Google Benchmark: one "=" on an empty tape and on one of 100,000
// lines, including the queued scroll and the repaint; one digit key on an
// entry of 0 and of 10,000 digits; a screen reader's queries of the tape at
// 10^5 and 10^7 lines, scrolled to the top and to the end; a tape printed
// to a PDF file.
//   QT_QPA_PLATFORM=offscreen build/release/bench/tobrin_window_bench --tape N [N ...]
// grows one window's tape by "=" to each N lines in turn and prints a line of
// figures at each: the time to grow there, "=" there, select-all and copy,
// resident bytes per line, then "c" and the resident memory after it against
// a fresh window's. bench/tape_figures.py runs it and judges the figures.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "calculator2/main_window.h"
#include "calculator2/print_module.h"
#include "calculator2/text_accessible.h"
#include "core/fpu.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resident memory, from /proc.
double ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  long size = 0, resident = 0;
  if (statm) {
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// "7 + 5", so that every "=" adds 5 and writes a line of the usual length.
void StartAdding(tobrin::TForm1& form) {
  form.ReadOut->setText("7");
  form.ButtonAdd->click();
  form.ReadOut->setText("5");
}

void BM_WindowEqualsOnLongTape(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TForm1 form;
  form.show();
  StartAdding(form);
  for (int i = 0; i < state.range(0); ++i) {
    form.ButtonEquals->click();
    if (i % 1000 == 0) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  for (auto _ : state) {
    form.ButtonEquals->click();
    QCoreApplication::processEvents();  // the scroll to the end, and the repaint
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

// What a screen reader asks of the tape, on a tape of range(0) lines scrolled
// to its top (range(1) 0) or its end (1): the extents of its last 200
// characters one by one (Qt's bridge asks so for a range), the offset at the
// view's middle, the word and the line at the end, the attribute run.
void BM_TapeAccessibility(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TForm1 form;
  form.show();
  for (long i = 0; i < state.range(0); ++i) form.Memo1->AppendLine("123456.78+9.5=123466.28");
  if (state.range(1)) form.Memo1->ScrollToEnd();
  QCoreApplication::processEvents();
  QAccessibleTextInterface& text =
      *QAccessible::queryAccessibleInterface(form.Memo1)->textInterface();
  const int count = text.characterCount();
  const QPoint middle =
      form.Memo1->viewport()->mapToGlobal(form.Memo1->viewport()->rect().center());
  for (auto _ : state) {
    int start = 0, end = 0;
    for (int offset = std::max(0, count - 200); offset < count; ++offset) {
      benchmark::DoNotOptimize(text.characterRect(offset));
    }
    benchmark::DoNotOptimize(text.offsetAtPoint(middle));
    benchmark::DoNotOptimize(text.textAtOffset(count, QAccessible::WordBoundary, &start, &end));
    benchmark::DoNotOptimize(text.textAtOffset(count, QAccessible::LineBoundary, &start, &end));
    benchmark::DoNotOptimize(text.attributes(count, &start, &end));
  }
}
BENCHMARK(BM_TapeAccessibility)
    ->ArgsProduct({{0, 100'000, 10'000'000}, {0, 1}})
    ->ArgNames({"lines", "at_end"})
    ->Unit(benchmark::kMicrosecond);

// The extents of a range as the window answers AT-SPI's GetRangeExtents
// (AtSpiGuard): the whole text, and 0 to INT_MAX, on a tape of range(0)
// lines scrolled to its end. Qt's own answer asks every offset; this one
// asks those on screen.
void BM_TapeRangeExtents(benchmark::State& state) {
  tobrin::fpu::Init();
  tobrin::TForm1 form;
  form.show();
  for (long i = 0; i < state.range(0); ++i) form.Memo1->AppendLine("123456.78+9.5=123466.28");
  form.Memo1->ScrollToEnd();
  QCoreApplication::processEvents();
  auto* text =
      dynamic_cast<tobrin::TextAccessible*>(QAccessible::queryAccessibleInterface(form.Memo1));
  const int count = text->characterCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(text->RangeRect(0, count - 1));
    benchmark::DoNotOptimize(text->RangeRect(0, std::numeric_limits<int>::max()));
  }
}
BENCHMARK(BM_TapeRangeExtents)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->ArgName("lines")
    ->Unit(benchmark::kMicrosecond);

// Printing a tape of range(0) lines to a PDF file at 1200 dpi, as the
// print dialog's "Print to File" does.
void BM_PrintTape(benchmark::State& state) {
  tobrin::Tape tape;
  for (long i = 0; i < state.range(0); ++i) tape.Append("123456.78+9.5=123466.28");
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/tobrin-bench-" + std::to_string(getpid()) + ".pdf";
  QString error;
  const tobrin::PrintModule* printing = tobrin::OpenPrintModule(&error);
  if (!printing) {
    state.SkipWithError(("no print module: " + error.toStdString()).c_str());
    return;
  }
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    if (!printing->paintTape(tape, QApplication::font(), printer).isEmpty()) {
      state.SkipWithError("the PDF could not be written");
    }
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_PrintTape)->Arg(10'000)->Arg(100'000)->ArgName("lines")->Unit(benchmark::kMillisecond);

// Mean seconds of one "=" with its scroll and repaint, over `count` of them.
double TimeEquals(tobrin::TForm1& form, int count) {
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    form.ButtonEquals->click();
    QCoreApplication::processEvents();
  }
  return Since(start) / count;
}

int TapeFigures(const std::vector<long>& sizes) {
  tobrin::fpu::Init();
  const double fresh = [] {
    tobrin::TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    return ResidentBytes();
  }();
  tobrin::TForm1 form;
  form.show();
  QCoreApplication::processEvents();
  const double empty = ResidentBytes();
  StartAdding(form);
  TimeEquals(form, 200);  // the first keys fill the font and glyph caches
  form.ButtonC->click();
  QCoreApplication::processEvents();
  StartAdding(form);
  const double equalsEmpty = TimeEquals(form, 2000);
  form.ButtonC->click();
  QCoreApplication::processEvents();
  StartAdding(form);
  std::printf("fresh window: resident %.1f MiB; \"=\" on an empty tape %.1f us\n",
              fresh / (1 << 20), equalsEmpty * 1e6);
  const auto start = Clock::now();
  long lines = 0;
  for (long size : sizes) {
    for (; lines < size; ++lines) {
      form.ButtonEquals->click();
      if (lines % 1000 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const double grow = Since(start);
    const double resident = ResidentBytes();
    const double text = static_cast<double>(form.Memo1->tape().Size());
    const double equals = TimeEquals(form, 2000);
    lines += 2000;

    form.Memo1->setFocus();
    const auto copyStart = Clock::now();
    form.Memo1->SelectAll();
    form.CopyToClipboard();
    QCoreApplication::processEvents();
    const double copy = Since(copyStart);
    const auto pasteStart = Clock::now();
    const qsizetype copied = QGuiApplication::clipboard()->text().size();
    const double answer = Since(pasteStart);
    // The slower of hiding and showing the tape, each with its repaint.
    double toggle = 0;
    for (int i = 0; i < 2; ++i) {
      const auto toggleStart = Clock::now();
      form.ButtonPane->click();
      form.repaint();
      QCoreApplication::processEvents();
      toggle = std::max(toggle, Since(toggleStart));
    }
    std::printf(
        "lines %ld: grown in %.1f s; \"=\" %.1f us; select-all and copy %.1f ms, clipboard "
        "answered %lld characters in %.1f ms; pane toggle %.1f ms; resident %.1f B a line "
        "for %.1f B of text a line (%.2f times the text)\n",
        size, grow, equals * 1e6, copy * 1e3, static_cast<long long>(copied), answer * 1e3,
        toggle * 1e3, (resident - empty) / static_cast<double>(lines),
        text / static_cast<double>(lines), (resident - empty) / text);
    std::fflush(stdout);
  }
  QGuiApplication::clipboard()->clear();
  const auto clearStart = Clock::now();
  form.ButtonC->click();
  QCoreApplication::processEvents();
  const double clear = Since(clearStart);
  // "c" keeps the tape for Ctrl+Z until the next line, which lets it go.
  const double kept = ResidentBytes();
  const auto lineStart = Clock::now();
  form.ButtonEquals->click();
  QCoreApplication::processEvents();
  std::printf(
      "\"c\": %.1f ms, resident %.1f MiB while it can be undone; the next line %.1f ms; "
      "resident after it %.1f MiB, a fresh window %.1f MiB\n",
      clear * 1e3, kept / (1 << 20), Since(lineStart) * 1e3, ResidentBytes() / (1 << 20),
      fresh / (1 << 20));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--tape") {
    std::vector<long> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100'000, 1'000'000, 10'000'000};
    return TapeFigures(sizes);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
