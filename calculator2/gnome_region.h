#pragma once

#include <functional>
#include <string>

namespace tobrin {

// GNOME's region (GSettings "org.gnome.system.locale" "region", what its
// Settings calls Formats), read in this process, and word when it changes:
// GNOME's settings portal does not serve it (Debian 12's answers NotFound).
// Nothing happens where GIO, the schema or a GNOME desktop is missing.
// Kept apart from Qt: GLib's headers and Qt's keywords do not mix.
class GnomeRegion {
 public:
  // `changed` is called with the new region ("de_DE.UTF-8"; "" for the
  // session's language) from the GLib main loop, which Qt's runs.
  explicit GnomeRegion(std::function<void(const std::string&)> changed);
  ~GnomeRegion();
  GnomeRegion(const GnomeRegion&) = delete;
  GnomeRegion& operator=(const GnomeRegion&) = delete;

  bool Available() const { return settings_ != nullptr; }
  std::string Region() const;

 private:
  static void OnChanged(void* settings, const char* key, void* self);

  void* settings_ = nullptr;  // GSettings*
  unsigned long handler_ = 0;
  std::function<void(const std::string&)> changed_;
};

}  // namespace tobrin
