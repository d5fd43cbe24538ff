#include "app/quiet_log.h"

#include "app/start_up_watch.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace tobrin {

namespace {

// Held per process, as Qt's message handler is.
struct Held {
  std::mutex mutex;
  QtMessageHandler previous = nullptr;
  // A message -> the repeats not yet said. Bounded, so that messages that
  // are all different (nothing to count) cannot grow it: past the bound
  // they are written as they come.
  std::map<std::tuple<int, std::string, std::string>, long> repeats;
};
Held& held() {
  static Held h;
  return h;
}
constexpr std::size_t kMostKept = 256;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt goes on after it, to wait for the thread for good: the start-up
  // watch then says what happened.
  if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
    StartUpWatch::NoteNoThread();
  }
  Held& h = held();
  QtMessageHandler previous;
  {
    std::lock_guard lock(h.mutex);
    previous = h.previous;
    // Fatal messages end the program: always written.
    if (type != QtFatalMsg) {
      auto key = std::make_tuple(int(type), std::string(context.category ? context.category : ""),
                                 message.toStdString());
      if (const auto seen = h.repeats.find(key); seen != h.repeats.end()) {
        ++seen->second;
        return;
      }
      if (h.repeats.size() < kMostKept) h.repeats.emplace(std::move(key), 0);
    }
  }
  if (previous) {
    previous(type, context, message);
  } else {
    qt_message_output(type, context, message);
  }
}

}  // namespace

QuietLog::QuietLog() {
  Held& h = held();
  {
    std::lock_guard lock(h.mutex);
    h.repeats.clear();
  }
  previous_ = qInstallMessageHandler(Handle);
  std::lock_guard lock(h.mutex);
  h.previous = previous_;
  QObject::connect(&minute_, &QTimer::timeout, [] { SayRepeats(); });
  minute_.start(60'000);
}

QuietLog::~QuietLog() {
  SayRepeats();
  qInstallMessageHandler(previous_);
}

void QuietLog::SayRepeats() {
  Held& h = held();
  std::lock_guard lock(h.mutex);
  for (auto& [key, count] : h.repeats) {
    if (count == 0) continue;
    std::fprintf(stderr, "tobrin: %ld more of: %s\n", count, std::get<2>(key).c_str());
    count = 0;
  }
  std::fflush(stderr);
}

}  // namespace tobrin
