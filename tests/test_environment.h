#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tobrin::testing {

// Sets environment variables for as long as it lives and puts back what was
// there before, also when a test stops half-way at a failed assertion.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Where temporary files go: TMPDIR, as the machine asks, else /tmp.
inline std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// A folder for LOCPATH holding de_DE.UTF-8 (separator ",") and fa_IR.UTF-8
// (a two-byte separator): the build's own, made once by CTest's "locales"
// fixture and named by TOBRIN_LOCPATH, or else one made here with localedef
// and removed again. ok() is false if localedef failed.
class TestLocales {
 public:
  TestLocales() {
    const char* shared = std::getenv("TOBRIN_LOCPATH");
    if (shared && *shared && Has(shared)) {
      dir_ = shared;
      return;
    }
    std::string pattern = TemporaryDirectory() + "/tobrin-locales-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    dir_ = pattern;
    own_ = true;
    for (const char* name : {"de_DE", "fa_IR"}) {
      const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " + dir_ + "/" +
                                  name + ".UTF-8 >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) return;
    }
    ok_ = Has(dir_);
  }
  ~TestLocales() {
    if (own_) std::filesystem::remove_all(dir_);
  }
  TestLocales(const TestLocales&) = delete;
  TestLocales& operator=(const TestLocales&) = delete;

  bool ok() const { return ok_ || (!own_ && !dir_.empty()); }
  const std::string& dir() const { return dir_; }

 private:
  static bool Has(const std::string& dir) {
    return std::filesystem::exists(dir + "/de_DE.UTF-8/LC_NUMERIC") &&
           std::filesystem::exists(dir + "/fa_IR.UTF-8/LC_NUMERIC");
  }

  std::string dir_;
  bool own_ = false;
  bool ok_ = false;
};

}  // namespace tobrin::testing
