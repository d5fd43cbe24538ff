#include "app/start_up_watch.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace tobrin {

namespace {

const char* const kNoThread = QT_TRANSLATE_NOOP(
    "tobrin::StartUp", "cannot start: no new thread could be made (too little memory?)");
const char* const kStuck =
    QT_TRANSLATE_NOOP("tobrin::StartUp", "cannot start: the start made no progress for %1 seconds");
const char* const kNoMemory = QT_TRANSLATE_NOOP("tobrin::StartUp", "cannot go on: out of memory");
const char* const kLimited = QT_TRANSLATE_NOOP(
    "tobrin::StartUp", "cannot start: too little memory within the limit of %1 MB (ulimit -v)");

// What the alarm writes, made before it can ring: a signal handler may
// only write bytes that are already there.
struct Lines {
  char noThread[512];
  char stuck[512];
  char noMemory[512];
  char limited[512];
};
Lines lines[2];
std::atomic<int> current{0};
std::atomic<bool> noThread{false};
// The address-space limit, in MB; 0: none.
unsigned long limitMegabytes = 0;
// What a fault did before the watch took it over.
// GLib aborts where malloc fails (g_error), Qt and the rest fault.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGABRT};
constexpr int kFaultCount = sizeof kFaults / sizeof kFaults[0];
struct sigaction faultBefore[kFaultCount];

void Fill(char (&out)[512], const QString& text) {
  const std::string line = "tobrin: " + text.toStdString() + "\n";
  const std::size_t n = std::min(line.size(), sizeof out - 1);
  std::memcpy(out, line.data(), n);
  out[n] = '\0';
}

void Write(int slot, int seconds) {
  Fill(lines[slot].noThread, QCoreApplication::translate("tobrin::StartUp", kNoThread));
  Fill(lines[slot].stuck, QCoreApplication::translate("tobrin::StartUp", kStuck).arg(seconds));
  Fill(lines[slot].noMemory, QCoreApplication::translate("tobrin::StartUp", kNoMemory));
  Fill(lines[slot].limited,
       QCoreApplication::translate("tobrin::StartUp", kLimited).arg(limitMegabytes));
}

void Say(const char* line) {
  [[maybe_unused]] const ssize_t written = ::write(2, line, std::strlen(line));
}

// The main thread's CPU clock, and its reading at the last ring. A start
// is stuck, not slow, when the main thread has used next to no time since:
// it waits for something that will not come (a thread never made). On a
// machine busy with other work it still gets its share of a core.
clockid_t mainClock;
std::atomic<long long> lastNanoseconds{0};
constexpr long long kProgressNanoseconds = 5'000'000;

long long MainThreadNanoseconds() {
  struct timespec used = {};
  clock_gettime(mainClock, &used);  // async-signal-safe
  return used.tv_sec * 1'000'000'000LL + used.tv_nsec;
}

extern "C" void Ring(int) {
  const long long now = MainThreadNanoseconds();
  if (now - lastNanoseconds.load() >= kProgressNanoseconds) {
    lastNanoseconds = now;
    return;
  }
  const Lines& shown = lines[current.load()];
  Say(noThread.load() ? shown.noThread : shown.stuck);
  ::_exit(1);
}

// Under an address-space limit, Qt's start-up dereferences what it could
// not allocate (QDBusConnection::sessionBus(), when the bus's thread could
// not be made) and GLib aborts where malloc fails: such a fault or abort
// while starting is the limit's doing, and is said as such. Without a limit
// a fault is a fault, and crashes as usual.
extern "C" void Fault(int) {
  Say(lines[current.load()].limited);
  ::_exit(1);
}

void RestoreFaults() {
  if (limitMegabytes == 0) return;
  for (int i = 0; i < kFaultCount; ++i) sigaction(kFaults[i], &faultBefore[i], nullptr);
}

// Memory that runs out where nothing can catch it (inside Qt, which is not
// exception safe, or before the loop runs) ends the program with a line
// rather than an abort. Anything else ends it as it would have.
[[noreturn]] void Terminate() {
  try {
    if (const std::exception_ptr escaped = std::current_exception())
      std::rethrow_exception(escaped);
  } catch (const std::bad_alloc&) {
    Say(lines[current.load()].noMemory);
    ::_exit(1);
  } catch (...) {
  }
  std::abort();
}

int watchSeconds = 0;

}  // namespace

StartUpWatch::StartUpWatch(int seconds) {
  watchSeconds = seconds;
  struct rlimit space = {};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
    limitMegabytes = static_cast<unsigned long>(space.rlim_cur / (1024 * 1024));
    struct sigaction fault = {};
    fault.sa_handler = Fault;
    sigemptyset(&fault.sa_mask);
    for (int i = 0; i < kFaultCount; ++i) sigaction(kFaults[i], &fault, &faultBefore[i]);
  }
  Write(0, seconds);
  current = 0;
  struct sigaction ring = {};
  ring.sa_handler = Ring;
  sigemptyset(&ring.sa_mask);
  sigaction(SIGALRM, &ring, nullptr);
  // Kept for the whole run: memory can run out at any time.
  std::set_terminate(Terminate);
  pthread_getcpuclockid(pthread_self(), &mainClock);
  lastNanoseconds = MainThreadNanoseconds();
  struct itimerval every = {};
  every.it_interval.tv_sec = seconds;
  every.it_value.tv_sec = seconds;
  setitimer(ITIMER_REAL, &every, nullptr);
}

namespace {
void Disarm() {
  const struct itimerval off = {};
  setitimer(ITIMER_REAL, &off, nullptr);
}
}  // namespace

StartUpWatch::~StartUpWatch() {
  Disarm();
  RestoreFaults();
}

void StartUpWatch::Translate() {
  // The other slot, then switch: the alarm never reads half a line.
  const int next = 1 - current.load();
  Write(next, watchSeconds);
  current = next;
}

void StartUpWatch::DisarmOnceRunning() {
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    Disarm();
    RestoreFaults();
  });
}

void StartUpWatch::NoteNoThread() { noThread = true; }

}  // namespace tobrin
