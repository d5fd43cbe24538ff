// tobrin's command line and its choice of platform, then the real program's
// answers to them, run where no display exists.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tobrin {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, Table) {
  const struct {
    QStringList arguments;
    Action action;
    const char* text;  // what the text starts with
    bool platformChosen;
  } rows[] = {
      {{"tobrin"}, Action::kRun, "", false},
      {{"tobrin", "--help"}, Action::kHelp, "Usage: tobrin [options]", false},
      {{"tobrin", "-h"}, Action::kHelp, "Usage: tobrin [options]", false},
      {{"tobrin", "--version"}, Action::kVersion, "tobrin 1.1", false},
      {{"tobrin", "-v"}, Action::kVersion, "tobrin 1.1", false},
      {{"tobrin", "--bogus"}, Action::kError, "Unknown option 'bogus'.", false},
      {{"tobrin", "extra"}, Action::kError, "unexpected argument 'extra'", false},
      // Qt's own options keep working, with one dash or two.
      {{"tobrin", "-platform", "offscreen"}, Action::kRun, "", true},
      {{"tobrin", "--platform=xcb"}, Action::kRun, "", true},
      {{"tobrin", "-style", "fusion", "-reverse", "-qwindowgeometry", "300x200"}, Action::kRun, "",
       false},
      {{"tobrin", "-platform"}, Action::kError, "Missing value after '-platform'.", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    const CommandLine command = ParseCommandLine(row.arguments);
    EXPECT_EQ(command.action, row.action);
    EXPECT_TRUE(command.text.starts_with(row.text)) << command.text;
    EXPECT_EQ(command.platformChosen, row.platformChosen);
  }
}

TEST(CommandLine, XcbOnlyOnWaylandWithAnXServerAndNoChoiceMade) {
  const struct {
    const char* wayland;
    const char* display;
    const char* qpa;
    bool chosen;
    bool xcb;
  } rows[] = {
      {"wayland-0", ":0", nullptr, false, true},  // a Wayland session with XWayland
      {"wayland-0", ":0", "", false, true},       // set but empty is no choice
      {"wayland-0", nullptr, nullptr, false, false},  // no X server to go to
      {"wayland-0", "", nullptr, false, false},
      {nullptr, ":0", nullptr, false, false},     // an X session: xcb anyway
      {"wayland-0", ":0", "wayland", false, false},  // the user chose
      {"wayland-0", ":0", nullptr, true, false},     // -platform given
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.wayland ? row.wayland : "-") << " "
                                    << (row.display ? row.display : "-") << " "
                                    << (row.qpa ? row.qpa : "-") << " " << row.chosen);
    EXPECT_EQ(ShouldStartOnXcb(row.wayland, row.display, row.qpa, row.chosen), row.xcb);
  }
}

// The real program without any display: had it tried to open its window,
// Qt would abort for want of an X server.
TEST(CommandLine, TheProgramAnswersWithoutAWindow) {
  const struct {
    const char* arguments;
    int status;
    const char* out;
    const char* err;
  } rows[] = {
      {"--version", 0, "tobrin 1.1\n", ""},
      {"--bogus", 2, "", "tobrin: Unknown option 'bogus'.\n"},
      {"-platform", 2, "", "tobrin: Missing value after '-platform'.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments);
    const std::string err = "/tmp/tobrin-start-up-" + std::to_string(::getpid());
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ") +
                                TOBRIN_PATH + " " + row.arguments + " 2>" + err +
                                "; echo \"[$?]\"; cat " + err + "; rm -f " + err;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    // The program's stdout, its exit status in brackets, then its stderr.
    EXPECT_EQ(output, std::string(row.out) + "[" + std::to_string(row.status) + "]\n" + row.err);
  }
}

}  // namespace
}  // namespace tobrin
