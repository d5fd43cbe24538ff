// Linked into every program of a sanitizer build (TOBRIN_SANITIZE=ON) in
// place of LSAN_OPTIONS and UBSAN_OPTIONS, so that a program reports the same
// however it is started: by CTest, by a script, or by hand.

extern "C" {

// Memory the system libraries keep for the life of the process; none of it
// is ours. glibc's newlocale() keeps the search list it builds from LOCPATH.
const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }

}  // extern "C"
