// tobrin-keys end to end: the real binary, its output, errors and exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/keys.h"
#include "tests/test_environment.h"

namespace {

struct Result {
  std::string out;
  std::string err;
  int status;
};

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs tobrin-keys with `args` and `input` on stdin, in the C locale so the
// default separator is ".". `stdoutTo` replaces the capture of stdout with a
// shell redirection (">/dev/full", ">&-", "| head -c0"); the status is then
// still tobrin-keys' own.
Result RunTool(const std::vector<std::string>& args, const std::string& input = "",
               const std::string& stdoutTo = "", const std::string& before = "") {
  std::string base = tobrin::testing::TemporaryDirectory() + "/tobrin-keys-test-XXXXXX";
  if (!::mkdtemp(base.data())) return {"", "mkdtemp failed", -1};
  std::ofstream(base + "/in", std::ios::binary) << input;
  std::string command = before + "LC_ALL=C " + Quote(TOBRIN_KEYS_PATH);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " <" + base + "/in 2>" + base + "/err ";
  command += stdoutTo.empty() ? ">" + base + "/out" : stdoutTo;
  command = "bash -c " + Quote(command + "; exit ${PIPESTATUS[0]}");
  const int raw = std::system(command.c_str());
  Result result{Slurp(base + "/out"), Slurp(base + "/err"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  std::filesystem::remove_all(base);
  return result;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
};

TEST(TobrinKeys, Runs) {
  // "1" and 2000 zeros, "*", the same again, "=": 1E4000; two more "=" overflow.
  std::vector<std::string> overflow{"1"};
  overflow.insert(overflow.end(), 2000, "0");
  overflow.insert(overflow.end(), {"*", "1"});
  overflow.insert(overflow.end(), 2000, "0");
  overflow.insert(overflow.end(), {"=", "=", "=", "c", "2", "+", "3", "="});

  // clang-format off
  const Case cases[] = {
      {"sum", {"7", "+", "5", "="}, "", "display: 12\ntape: 7+5=12\n"},
      {"repeated equals", {"2", "+", "3", "=", "=", "="}, "",
       "display: 11\ntape: 2+3=5\ntape: 5+3=8\ntape: 8+3=11\n"},
      {"keys from stdin", {}, "2 +\n3\t=\n", "display: 5\ntape: 2+3=5\n"},
      {"no keys at all", {}, "", "display: \n"},
      {"trace, the root of a negative number faults", {"--trace", "1", "+/-", "sqt"}, "",
       "1 => 1\n+/- => -1\nfault: Invalid floating point operation.\nsqt => -1\n"
       "display: -1\n"},
      {"division by zero faults", {"5", "/", "0", "=", "inv"}, "",
       "fault: Floating point division by zero.\nfault: Floating point division by zero.\n"
       "display: 0\n"},
      {"equals with nothing pending adds", {"5", "=", "="}, "",
       "display: 10\ntape: 0+5=5\ntape: 5+5=10\n"},
      {"paste", {"--trace", "paste:9.99E4000", "*", "1", "0", "="}, "",
       "paste:9.99E4000 => 9.99E4000\n* => \n1 => 1\n0 => 10\n= => 9.99E4001\n"
       "display: 9.99E4001\ntape: 9.99E4000*10=9.99E4001\n"},
      // A refused paste says so (it was silent) and changes nothing; under "."
      // "," groups thousands (it was refused).
      {"paste from stdin; text that is not a number is refused", {},
       "4 paste:12.50 paste:1,2 paste:\n",
       "refused: \"1,2\" is not one number\nrefused: \"\" is not one number\n"
       "display: 12.5\n"},
      {"paste grouped", {"paste:1,234.5"}, "", "display: 1234.5\n"},
      {"paste under a comma separator", {"--separator", ",", "paste:1.000", "paste:12.5"}, "",
       "refused: \"12.5\" is not one number\ndisplay: 1000\n"},
      {"paste with a currency sign", {"--separator", ",", "paste:12,50\xE2\x82\xAC"}, "",
       "display: 12,5\n"},
      // The window's clipboard drops a byte-order mark; so does this.
      {"paste after a byte-order mark", {"1", "paste:\xEF\xBB\xBF" "42"}, "", "display: 42\n"},
      {"backspace", {"--trace", "1", ".", "5", "back", "back", ".", "2"}, "",
       "1 => 1\n. => 1.\n5 => 1.5\nback => 1.\nback => 1\n. => 1.\n2 => 1.2\n"
       "display: 1.2\n"},
      {"a doubled operation key keeps the total", {"4", "3", "+", "+", "8", "="}, "",
       "display: 51\ntape: 43+8=51\n"},
      {"paste beyond the range", {"4", "paste:1E6000"}, "",
       "fault: Floating point overflow.\ndisplay: 4\n"},
      {"separator", {"--separator", ",", "5", "/", "2", "="}, "", "display: 2,5\ntape: 5/2=2,5\n"},
      // The point key writes the separator, and "." typed under "," is the
      // point too, until it proves to group thousands; pi takes the separator
      // too (they wrote "." under ","). "1.5," is neither: refused, and said.
      {"the point under a comma separator", {"--separator", ",", "--trace", "1", ".", "5", ",", "*", "pi"},
       "", "1 => 1\n. => 1,\n5 => 1,5\nrefused: \",\": the entry has its point, and no group of three "
           "digits follows a mark\n, => 1,5\n* => \npi => 3,14159265358979\n"
       "display: 3,14159265358979\n"},
      // "undo" right after "c" brings the tape back, including the part kept
      // in the temporary file; after another key it is too late.
      {"undo a clear", {}, "1 + 2 = c undo =\n", "display: 5\ntape: 1+2=3\ntape: 3+2=5\n"},
      {"undo too late", {"1", "+", "2", "=", "c", "4", "undo"}, "", "display: 4\n"},
      {"overflow fault, then the run goes on", overflow, "",
       "fault: Floating point overflow.\nfault: Floating point overflow.\n"
       "display: 5\ntape: 2+3=5\n"},
      {"parse", {"--parse", "0.1", "-0", "1E4933", "", "INF"}, "",
       "3FFBCCCCCCCCCCCCCCCD\n80000000000000000000\nfault: Floating point overflow.\n"
       "00000000000000000000\n7FFF8000000000000000\n"},
      {"parse lines keep their leading spaces", {"--parse"}, " 12\r\n1.5.\n\n",
       "4002C000000000000000\n3FFFC000000000000000\n00000000000000000000\n"},
      {"parse with a comma locale", {"--separator", ",", "--parse", "2,5"}, "",
       "4000A000000000000000\n"},
      {"format", {"--separator", ",", "--format", "4000A000000000000000"}, "", "2,5\n"},
      {"format either case, from stdin", {"--format"},
       "3ffbcccccccccccccccd\n7FFF8000000000000000\n00000000000000000001\n", "0.1\nINF\n0\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = RunTool(c.args, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

// "1E49" with digits typed after it: "1E4933" is beyond the range, and
// "1E49999" is infinity.
std::vector<std::string> OneE49Then(std::vector<std::string> more) {
  std::vector<std::string> keys{"1"};
  keys.insert(keys.end(), 49, "0");
  keys.insert(keys.end(), {"+/-", "+/-"});
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// A tape longer than the part kept in memory (64 KiB) lies partly in the
// temporary file: "c" then "undo" brings all of it back, and a line after
// a "c" that was not undone starts the tape anew.
TEST(TobrinKeys, UndoBringsBackALongTape) {
  std::string keys = "1 + 2 =";
  for (int i = 0; i < 20'000; ++i) keys += " =";
  const Result whole = RunTool({}, keys + "\n");
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.out.size(), 3u * 64 * 1024);
  EXPECT_EQ(RunTool({}, keys + " c undo\n").out, whole.out);
  EXPECT_EQ(RunTool({}, keys + " c 4 undo =\n").out, "display: 4\ntape: 0+4=4\n");
}

TEST(TobrinKeys, FaultLinesComeBeforeTheTraceLine) {
  std::vector<std::string> args{"--trace"};
  for (const std::string& key : OneE49Then({"3", "3", "+"})) args.push_back(key);
  const Result r = RunTool(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(
      r.out.ends_with("3 => 1E4933\nfault: Floating point overflow.\n+ => 1E4933\n"
                      "display: 1E4933\n"))
      << r.out;
}

TEST(TobrinKeys, InvalidOperationFault) {
  std::vector<std::string> args{"*"};
  for (const std::string& key : OneE49Then({"9", "9", "9", "="})) args.push_back(key);
  const Result r = RunTool(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "fault: Invalid floating point operation.\ndisplay: 1E49999\n");
}

// Faults found at the edges of the tool: each row failed before it was
// mended. Output goes where the row says; the status and stderr tell.
TEST(TobrinKeys, Edges) {
  std::string ones;
  for (int i = 0; i < 200'000; ++i) ones += "1 ";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string stdoutTo;
    int status;
    std::string err;  // what stderr starts with
    // clang-format off
  } cases[] = {
      // The trace was kept whole in memory (each line holds the display):
      // 200,000 digits needed 20 GB and aborted.
      {"a long trace is streamed", {"--trace"}, ones, ">/dev/null", 0, ""},
      {"disk full", {"7", "+", "5", "="}, "", ">/dev/full", 1,
       "tobrin-keys: cannot write the output: No space left on device\n"},
      {"disk full, keys from stdin", {"--trace"}, ones, ">/dev/full", 1,
       "tobrin-keys: cannot write the output: No space left on device\n"},
      {"stdout closed", {"7", "+", "5", "="}, "", ">&-", 1,
       "tobrin-keys: cannot write the output: Bad file descriptor\n"},
      {"a closed pipe ends the run by SIGPIPE", {"--trace"}, ones, "| head -c0", 128 + SIGPIPE,
       ""},
      {"a digit as separator", {"--separator", "5", "2", ".", "5"}, "", "", 2,
       "tobrin-keys: separator \"5\" is already part of a number\n"},
      {"E as separator", {"--separator", "E", "1"}, "", "", 2, "tobrin-keys: separator \"E\""},
      {"space as separator", {"--separator", " ", "1"}, "", "", 2,
       "tobrin-keys: separator \" \""},
      {"- as separator", {"--separator", "-", "--parse", "1"}, "", "", 2,
       "tobrin-keys: separator \"-\""},
      {"control bytes are escaped", {"\x1b[2J"}, "", "", 2,
       "tobrin-keys: unknown key \"\\x1B[2J\"\n"},
      {"a long token is cut", {std::string(5000, 'x')}, "", "", 2,
       "tobrin-keys: unknown key \"" + std::string(40, 'x') + "...\"\n"},
      // Cut, it would paste another number.
      {"a paste too long to keep, from stdin", {}, "paste:" + std::string(5000, '1'), "", 2,
       "tobrin-keys: unknown key \"paste:" + std::string(34, '1') + "...\"\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = RunTool(c.args, c.input, c.stdoutTo);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    }
  }
}

// --help lists the key table's captions, and each of them is a key the tool
// takes: the list is the table's, not a copy to keep up to date.
TEST(TobrinKeys, HelpNamesEveryKeyItTakes) {
  const Result help = RunTool({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string start = "Keys, by caption: ";
  const auto at = help.out.find(start);
  ASSERT_NE(at, std::string::npos) << help.out;
  std::istringstream listed(
      help.out.substr(at + start.size(), help.out.find('\n', at) - at - start.size()));
  std::vector<std::string> words;
  for (std::string word; listed >> word;) words.push_back(word);
  // The digits as one range where the first of them stands.
  std::vector<std::string> expected;
  for (const tobrin::Key& key : tobrin::AllKeys()) {
    if (!key.IsDigit()) {
      expected.emplace_back(key.caption);
    } else if (std::find(expected.begin(), expected.end(), "0-9") == expected.end()) {
      expected.emplace_back("0-9");
    }
  }
  EXPECT_EQ(words, expected);
  for (const tobrin::Key& key : tobrin::AllKeys()) {
    const Result run = RunTool({std::string(key.caption)});
    EXPECT_EQ(run.status, 0) << key.caption << ": " << run.err;
  }
}

TEST(TobrinKeys, RunningOutOfMemoryIsAMessageNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
#elif defined(TOBRIN_UNDER_EMULATOR)
  GTEST_SKIP() << "under an emulator, ulimit -v limits the emulator itself, which needs more "
                  "than the program it runs";
#else
  // Under a 20 MB address-space limit a short run works, and a
  // 10-million-digit entry, whose display grows past it, does not.
  EXPECT_EQ(RunTool({"7", "+", "5", "="}, "", "", "ulimit -v 20000; ").status, 0);
  std::string input;
  input.reserve(20'000'000);
  for (int i = 0; i < 10'000'000; ++i) input += "1 ";
  const Result r = RunTool({}, input, ">/dev/null", "ulimit -v 20000; ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tobrin-keys: out of memory\n");
#endif
}

TEST(TobrinKeys, AStdinErrorStopsTheRunAfterWhatCameBefore) {
  const Result keys = RunTool({"--trace"}, "1 + fish 2\n");
  EXPECT_EQ(keys.status, 2);
  EXPECT_EQ(keys.out, "1 => 1\n+ => \n");
  EXPECT_EQ(keys.err, "tobrin-keys: unknown key \"fish\"\n");
  const Result hex = RunTool({"--format"}, "4000A000000000000000\nnot hex\n3FFF8000000000000000\n");
  EXPECT_EQ(hex.status, 2);
  EXPECT_EQ(hex.out, "2.5\n");
  EXPECT_EQ(hex.err, "tobrin-keys: malformed HEX \"not hex\": want 20 hex digits\n");
}

// A front end that drives tobrin-keys through pipes reads each answer
// before it sends the next key: every line is written as it is made, not
// when the run ends. Each key is sent only once the answer to the one
// before it has come (within 5 s), with standard input still open.
TEST(TobrinKeys, EachLineComesAsItIsMadeOnAPipe) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> sent;
    std::string heard;
    // clang-format off
  } rows[] = {
      {{"--trace"}, {"7", "+", "5", "="}, "7 => 7|+ => |5 => 5|= => 12|"},
      {{}, {"5", "/", "0", "="}, "fault: Floating point division by zero.|"},
      {{"--parse"}, {"2.5", "1"}, "4000A000000000000000|3FFF8000000000000000|"},
  };
  // clang-format on
  for (const auto& row : rows) {
    std::string script = "coproc T { LC_ALL=C " + Quote(TOBRIN_KEYS_PATH);
    for (const std::string& arg : row.args) script += " " + Quote(arg);
    script += "; }; heard=; ";
    for (std::size_t i = 0; i < row.sent.size(); ++i) {
      script += "echo " + Quote(row.sent[i]) + " >&${T[1]}; ";
      // The last key of a plain run prints nothing until the run ends.
      if (!row.args.empty() || i + 1 == row.sent.size()) {
        script += "IFS= read -r -t 5 line <&${T[0]} && heard+=\"$line|\"; ";
      }
    }
    script += "exec {T[1]}>&-; wait; printf %s \"$heard\"";
    const std::string out = tobrin::testing::TemporaryDirectory() + "/tobrin-keys-pipe";
    const int raw = std::system(("bash -c " + Quote(script) + " >" + out).c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_EQ(Slurp(out), row.heard) << row.sent.front();
    std::filesystem::remove(out);
  }
}

TEST(TobrinKeys, TheTapeSurvivesClearsAndLongRuns) {
  // The tape waits in memory, then (past 64 KiB) in a file, until the display
  // line is out; "c" starts it again, also after it has reached the file.
  const auto lines = [](int count, const char* keys) {
    std::string input;
    for (int i = 0; i < count; ++i) input += keys;
    return input;
  };
  const struct {
    const char* name;
    std::string input;
    std::string display;
    std::vector<std::string> tapeEnds;  // the first and the last tape line
    long tapeLines;
    // clang-format off
  } rows[] = {
      {"in memory, cleared", lines(3000, "1 + 2 = ") + "c 4 * 5 = =", "display: 100",
       {"tape: 4*5=20", "tape: 20*5=100"}, 2},
      {"in the file, cleared", lines(12000, "1 + 2 = ") + "c 4 * 5 = =", "display: 100",
       {"tape: 4*5=20", "tape: 20*5=100"}, 2},
      {"in the file", lines(12000, "1 + 2 = "), "display: 3", {"tape: 1+2=3", "tape: 1+2=3"},
       12000},
      // After "c" the file is written again from its start: none of the
      // 12,000 lines before it may come back.
      {"in the file, cleared, in the file again", lines(12000, "1 + 2 = ") + "c " +
       lines(7000, "4 * 5 = "), "display: 20", {"tape: 4*5=20", "tape: 4*5=20"}, 7000},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Result r = RunTool({}, row.input);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> out;
    std::istringstream text(r.out);
    for (std::string line; std::getline(text, line);) out.push_back(line);
    ASSERT_EQ(static_cast<long>(out.size()), row.tapeLines + 1);
    EXPECT_EQ(out.front(), row.display);
    EXPECT_EQ(out[1], row.tapeEnds.front());
    EXPECT_EQ(out.back(), row.tapeEnds.back());
    EXPECT_EQ(std::count(out.begin() + 1, out.end(), row.tapeEnds.back()),
              row.tapeEnds.front() == row.tapeEnds.back() ? row.tapeLines : 1);
  }
}

TEST(TobrinKeys, UsageErrorsPrintOneLineAndNothingOnStdout) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    // clang-format off
  } cases[] = {
      {{"1", "x", "="}, ""},                    // unknown key, even after good ones
      {{}, "1 + fish\n"},                       // unknown key from stdin
      {{"--bogus"}, ""},
      {{"--separator"}, ""},
      {{"--separator", "ab", "1"}, ""},
      {{"--separator", "", "1"}, ""},
      {{"--format", "4000A00000000000000"}, ""},   // 19 digits
      {{"--format", "0.1"}, ""},
      {{"--format", "4000A000000000000000", "4000A00000000000000G"}, ""},
      {{"--parse", "--format", "1"}, ""},
      {{"--trace", "--parse", "1"}, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string name;
    for (const auto& a : c.args) name += a + " ";
    SCOPED_TRACE(name + "| " + c.input);
    const Result r = RunTool(c.args, c.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("tobrin-keys: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
