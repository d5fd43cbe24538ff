#pragma once

namespace tobrin {

// A start that cannot wait forever. Qt waits for good where it cannot have
// what it needs: with too little memory for a new thread, the window's
// construction waits in QDBusConnection::sessionBus() for a thread that
// was never made, with no window and no word. While a StartUpWatch is
// armed, a start whose main thread makes no progress (uses next to no CPU
// time) for `seconds` before it reaches the event loop says so in one
// line, in the user's language once Translate() has run, and ends with
// status 1. A start that is only slow, on a loaded machine or under an
// emulator, goes on for as long as it takes. Memory that runs out where no code can catch it
// is said in one line and ends the program with status 1 too, from the
// watch's start to the end of the run. Under an address-space limit
// (ulimit -v), a fault while starting is said as too little memory: Qt
// dereferences what it could not allocate.
class StartUpWatch {
 public:
  explicit StartUpWatch(int seconds);
  ~StartUpWatch();
  StartUpWatch(const StartUpWatch&) = delete;
  StartUpWatch& operator=(const StartUpWatch&) = delete;

  // Takes the sentences from the installed translations.
  void Translate();
  // Disarms once the event loop has run (needs the application object).
  void DisarmOnceRunning();

  // Qt said it could not make a thread: the line then says that.
  static void NoteNoThread();
};

}  // namespace tobrin
