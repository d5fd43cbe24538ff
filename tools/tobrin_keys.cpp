// tobrin-keys: drives the calculator engine from the command line.
//
//   tobrin-keys [--separator C] [--trace] [KEY ...]   (KEY may be back, undo or paste:TEXT)
//   tobrin-keys --parse [TEXT ...]
//   tobrin-keys [--separator C] --format [HEX ...]
//
// The output format is a contract used by outside checks; keep it stable.
// Output is written as it is made, and a run needs the same memory however
// long its input is (beyond the display itself, which is the entry typed).
//
// Exit status: 0 done; 1 the output could not be written, or the program ran
// out of memory or met another unexpected failure; 2 bad usage. A usage
// error in the arguments is found before anything runs, so nothing is
// written to stdout; one on standard input stops the run at that key or
// line, after what came before it was written.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#endif

#include "core/extended_bits.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/pasted_number.h"
#include "core/version.h"

namespace {

using tobrin::Extended;

struct UsageError {
  std::string what;
};

// Input or output failed: a disk full, stdout closed, a broken pipe with
// SIGPIPE ignored, no room for the tape's temporary file.
struct IoError {
  std::string what;
};

// Longer than any key, and than any number worth pasting.
constexpr std::size_t kLongestKey = 4096;

IoError Failed(const char* doing) {
  return IoError{std::string(doing) + ": " + std::strerror(errno)};
}

// A token as a usage error quotes it: control and non-ASCII bytes escaped,
// and cut short, so that no input can write to the terminal or flood it.
std::string Quote(std::string_view token) {
  constexpr std::size_t kShown = 40;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(token[i]);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  if (token.size() > kShown) quoted += "...";
  return quoted + "\"";
}

void Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    throw Failed("cannot write the output");
  }
}

void WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void FinishOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw Failed("cannot write the output");
  }
}

// Where the next key, text or hex value comes from: the arguments, or
// standard input read one item at a time.
class Input {
 public:
  Input(std::vector<std::string_view> arguments, bool lines)
      : arguments_(std::move(arguments)), fromStdin_(arguments_.empty()), lines_(lines) {}

  bool FromStdin() const { return fromStdin_; }
  const std::vector<std::string_view>& Arguments() const { return arguments_; }

  // The next item from standard input: a whitespace-separated word, or a
  // line without its line end (and without a CR before it). A word longer
  // than any key or paste is an unknown key; only its start is kept, for
  // the message.
  std::optional<std::string> Next() {
    std::string item;
    int c = std::getc(stdin);
    if (lines_) {
      if (c == EOF) return End();
      for (; c != EOF && c != '\n'; c = std::getc(stdin)) item += static_cast<char>(c);
      if (!item.empty() && item.back() == '\r') item.pop_back();
      return item;
    }
    while (c != EOF && IsSpace(c)) c = std::getc(stdin);
    if (c == EOF) return End();
    bool cut = false;
    for (; c != EOF && !IsSpace(c); c = std::getc(stdin)) {
      if (item.size() < kLongestKey) {
        item += static_cast<char>(c);
      } else {
        cut = true;
      }
    }
    if (cut) throw UsageError{"unknown key " + Quote(item)};
    return item;
  }

 private:
  static bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  static std::optional<std::string> End() {
    if (std::ferror(stdin)) throw Failed("cannot read standard input");
    return std::nullopt;
  }

  std::vector<std::string_view> arguments_;
  bool fromStdin_;
  bool lines_;
};

// The engine's host. The tape is printed after the display, so it has to be
// kept to the end of the run; the newest part waits in memory and the rest
// in a temporary file, already in its output form, so that a run of any
// length needs the same memory. "c" empties the memory part and only marks
// the file for rewinding, so it costs no more than any other key; the file
// is rewound when it is next written to, at most once for every 64 KiB of
// tape written.
class SpoolHost : public tobrin::Host {
  static constexpr const char* kTapeFile = "cannot keep the tape in a temporary file";
  static constexpr std::size_t kInMemory = 64 * 1024;

 public:
  ~SpoolHost() override {
    if (tape_) std::fclose(tape_);
  }

  std::string DisplayText() const override { return display; }
  void SetDisplayText(std::string_view text) override { display = text; }
  void AppendDisplayText(std::string_view text) override { display += text; }
  bool DisplayTextIs(std::string_view text) const override { return display == text; }

  void AppendTapeLine(std::string_view line) override {
    std::string().swap(cleared_.recent);
    recent_ += "tape: ";
    recent_ += line;
    recent_ += '\n';
    if (recent_.size() >= kInMemory) Spill();
  }

  void ClearTape() override {
    // Kept for RestoreTape until the next line or "c": nothing is written
    // to the file in between, so its bytes stay as they were.
    cleared_ = {std::move(recent_), fileBytes_, rewind_};
    recent_.clear();
    // The file keeps its old bytes; only the first fileBytes_ count.
    if (fileBytes_ > 0) rewind_ = true;
    fileBytes_ = 0;
  }

  void RestoreTape() override {
    recent_ = std::move(cleared_.recent);
    fileBytes_ = cleared_.fileBytes;
    rewind_ = cleared_.rewind;
    cleared_ = {};
  }

  void RequestTapeScroll() override {}

  void WriteTape() {
    if (fileBytes_ > 0) {
      if (std::fflush(tape_) != 0 || std::fseek(tape_, 0, SEEK_SET) != 0) {
        throw Failed(kTapeFile);
      }
      char buffer[1 << 16];
      for (std::size_t left = fileBytes_; left > 0;) {
        const std::size_t want = left < sizeof buffer ? left : sizeof buffer;
        const std::size_t got = std::fread(buffer, 1, want, tape_);
        if (got == 0) throw Failed(kTapeFile);
        Write(std::string_view(buffer, got));
        left -= got;
      }
    }
    Write(recent_);
  }

  std::string display;

 private:
  void Spill() {
    if (!tape_) {
      tape_ = std::tmpfile();
      if (!tape_) throw Failed(kTapeFile);
    }
    if (rewind_) {
      if (std::fseek(tape_, 0, SEEK_SET) != 0) throw Failed(kTapeFile);
      rewind_ = false;
    }
    if (std::fwrite(recent_.data(), 1, recent_.size(), tape_) != recent_.size()) {
      throw Failed(kTapeFile);
    }
    fileBytes_ += recent_.size();
    recent_.clear();
  }

  std::string recent_;  // the newest tape lines, after the file's
  std::FILE* tape_ = nullptr;
  std::size_t fileBytes_ = 0;
  bool rewind_ = false;
  struct Cleared {
    std::string recent;
    std::size_t fileBytes = 0;
    bool rewind = false;
  };
  Cleared cleared_;  // the tape as "c" found it
};

// "paste:TEXT" pastes TEXT as the window's Paste does.
constexpr std::string_view kPaste = "paste:";

// The key of a name: its caption; "." and "," are the marks as typed in
// the window, the point key for the separator's and the other mark's key
// ("mark") for the other.
const tobrin::Key* KeyNamed(std::string_view caption, char separator = '.') {
  if (caption == "." || caption == ",")
    return tobrin::KeyOf(tobrin::MarkKey(caption[0], separator));
  return tobrin::FindKey(caption);
}

void CheckKey(std::string_view caption) {
  if (caption.size() > kLongestKey) throw UsageError{"unknown key " + Quote(caption)};
  if (!caption.starts_with(kPaste) && !KeyNamed(caption)) {
    throw UsageError{"unknown key " + Quote(caption)};
  }
}

Extended HexValue(std::string_view hex) {
  const auto v = tobrin::FromHex(hex);
  if (!v) throw UsageError{"malformed HEX " + Quote(hex) + ": want 20 hex digits"};
  return *v;
}

void RunKeys(Input& input, bool trace, char separator) {
  // Keys given as arguments are all checked before the first one runs.
  for (std::string_view caption : input.Arguments()) CheckKey(caption);

  SpoolHost host;
  tobrin::Calculator calculator(host, separator);
  auto press = [&](std::string_view caption) {
    CheckKey(caption);
    std::optional<tobrin::Fault> fault;
    if (caption.starts_with(kPaste)) {
      const std::string_view text = caption.substr(kPaste.size());
      const tobrin::PasteResult pasted = tobrin::PressPaste(calculator, text);
      if (pasted.refused)
        Write("refused: " + tobrin::QuotedForMessage(text) + " is not one number\n");
      fault = pasted.fault;
    } else {
      fault = tobrin::Press(calculator, KeyNamed(caption, separator)->operation);
      if (calculator.MarkRefused()) {
        Write("refused: " + tobrin::QuotedForMessage(caption) +
              ": the entry has its point, and no group of three digits follows a mark\n");
      }
    }
    if (fault) Write("fault: " + tobrin::FaultText(*fault) + '\n');
    if (trace) {
      Write(caption);
      Write(" => ");
      Write(host.display);
      Write("\n");
    }
  };
  if (input.FromStdin()) {
    while (auto caption = input.Next()) press(*caption);
  } else {
    for (std::string_view caption : input.Arguments()) press(caption);
  }
  Write("display: ");
  Write(host.display);
  Write("\n");
  host.WriteTape();
}

void ParseOne(std::string_view text, char separator) {
  Extended value = 0;
  if (auto fault = tobrin::CatchFault([&] { value = tobrin::ParseNumber(text, separator); })) {
    Write("fault: " + tobrin::FaultText(*fault) + '\n');
  } else {
    Write(tobrin::ToHex(value) + '\n');
  }
}

void RunParse(Input& input, char separator) {
  if (input.FromStdin()) {
    while (auto text = input.Next()) ParseOne(*text, separator);
  } else {
    for (std::string_view text : input.Arguments()) ParseOne(text, separator);
  }
}

void RunFormat(Input& input, char separator) {
  if (input.FromStdin()) {
    while (auto hex = input.Next()) WriteLine(tobrin::FormatNumber(HexValue(*hex), separator));
    return;
  }
  for (std::string_view hex : input.Arguments()) HexValue(hex);
  for (std::string_view hex : input.Arguments()) {
    WriteLine(tobrin::FormatNumber(HexValue(hex), separator));
  }
}

// "--separator 5" would make "2.5" show as "255".
char SeparatorFrom(std::string_view value) {
  if (value.size() != 1) {
    throw UsageError{"separator must be one character, not " + Quote(value)};
  }
  if (!tobrin::CanBeSeparator(value[0])) {
    throw UsageError{"separator " + Quote(value) + " is already part of a number"};
  }
  return value[0];
}

enum class Mode { kKeys, kParse, kFormat };

// The captions of the key table, the ten digits as "0-9".
std::string KeyCaptions() {
  std::string out;
  bool digits = false;
  for (const tobrin::Key& key : tobrin::AllKeys()) {
    const bool digit = key.IsDigit();
    if (digit && digits) continue;
    digits = digits || digit;
    out += out.empty() ? "" : " ";
    out += digit ? std::string("0-9") : std::string(key.caption);
  }
  return out;
}

std::string Help() {
  return "Usage: tobrin-keys [--separator C] [--trace] [KEY ...]\n"
         "       tobrin-keys --parse [TEXT ...]\n"
         "       tobrin-keys [--separator C] --format [HEX ...]\n"
         "Drives Tobrin's calculator engine. Without arguments, keys (or texts, or\n"
         "hex values, one a line) are read from standard input.\n"
         "\n"
         "Keys, by caption: " +
         KeyCaptions() +
         "\n"
         "\".\" (or \",\") is the point, written as the separator; back is Backspace\n"
         "(the entry's last character); undo is Ctrl+Z (undoes a \"c\" just before\n"
         "it); paste:TEXT enters TEXT as the window's Paste does: one number as the\n"
         "separator's locale writes it (\"1.234,5\" under \",\", \"$12.50\"); anything\n"
         "else prints \"refused: ...\"\n"
         "  --trace          print the display after each key\n"
         "  --parse          print each TEXT read as a number, as 20 hex digits\n"
         "  --format         print each 80-bit HEX value as the display shows it\n"
         "  --separator C    the decimal separator (default: the locale's)\n"
         "  --help, --version\n"
         "\n"
         "Exit status: 0 done, 1 output not written or out of memory, 2 bad usage.\n";
}

void Run(int argc, char** argv) {
  Mode mode = Mode::kKeys;
  bool trace = false;
  std::optional<char> separator;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      Write(Help());
      return FinishOutput();
    }
    if (option == "--version") {
      Write("tobrin-keys " TOBRIN_VERSION "\n");
      return FinishOutput();
    }
    if (option == "--trace") {
      trace = true;
    } else if (option == "--parse" || option == "--format") {
      const Mode wanted = option == "--parse" ? Mode::kParse : Mode::kFormat;
      if (mode != Mode::kKeys && mode != wanted) {
        throw UsageError{"--parse and --format exclude each other"};
      }
      mode = wanted;
    } else if (option == "--separator") {
      if (++i == argc) throw UsageError{"--separator needs a character"};
      separator = SeparatorFrom(argv[i]);
    } else {
      throw UsageError{"unknown option " + Quote(option)};
    }
  }
  if (trace && mode != Mode::kKeys) throw UsageError{"--trace applies to keys only"};

#if defined(__unix__) || defined(__APPLE__)
  // With stdout closed, the temporary file of the tape would be given its
  // descriptor and the output would be written into it.
  if (::fcntl(1, F_GETFD) == -1) throw Failed("cannot write the output");
#endif

  const char point = separator ? *separator : tobrin::ReadSystemDecimalSeparator();

  Input input(std::vector<std::string_view>(argv + i, argv + argc), mode != Mode::kKeys);
  switch (mode) {
    case Mode::kParse: RunParse(input, point); break;
    case Mode::kFormat: RunFormat(input, point); break;
    case Mode::kKeys: RunKeys(input, trace, point); break;
  }
  FinishOutput();
}

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "tobrin-keys: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  tobrin::fpu::Init();
  // Each line as it is made, on a pipe too, where the C library would hold
  // the output until its buffer fills or the run ends: a front end waits
  // for each answer before it sends the next key.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  try {
    Run(argc, argv);
    return 0;
  } catch (const UsageError& error) {
    return Fail(error.what, 2);
  } catch (const IoError& error) {
    return Fail(error.what, 1);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory", 1);
  } catch (const std::exception& error) {
    return Fail(error.what(), 1);
  }
}
