// Linked into every program of a sanitizer build (TOBRIN_SANITIZE=ON) in
// place of LSAN_OPTIONS and UBSAN_OPTIONS, so that a program reports the same
// however it is started: by CTest, by a script, or by hand.

extern "C" {

// Memory the system libraries keep for the life of the process; none of it
// is ours, and each is named by the library and the place that allocates it.
// - glibc's newlocale() keeps the search list it builds from LOCPATH.
// - libdbus-1: the buffers of the bus connections that Qt opens for itself
//   (the accessibility bridge's, the platform theme's, the session bus that
//   QDBusConnection::sessionBus() keeps) and never closes: Qt's bus manager
//   holds them until the process ends. libdbus is built without frame
//   pointers, so its allocations show no frame but its own; nothing of ours
//   calls libdbus but through QtDBus.
const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n"
         "leak:libdbus-1.so.3\n";
}

const char* __ubsan_default_options() { return "print_stacktrace=1"; }

}  // extern "C"
