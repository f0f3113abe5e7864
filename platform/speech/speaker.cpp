// SpeakText over speech-dispatcher: the only file that knows libspeechd. A thread of its own connects, speaks
// and notices a service that has gone, so the game's thread never waits for the service.
#include "platform/speech/speaker.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/kernel/trace.h"
#include "platform/winapi_speech.h"

namespace brixel::speech {
namespace {

// libspeechd starts the user's speech-dispatcher when none answers at the usual address, as every desktop
// client of it does (Orca, spd-say): the service is meant to be started on demand and leaves by itself once
// idle. The game only connects after the player, or the desktop's screen-reader setting, turned speech on.
constexpr int kAutospawn = 1;
// The service answers each call within milliseconds; this long without an answer means it is gone.
constexpr int kAnswerLimitSeconds = 2;

struct Speaker {
  std::mutex mutex;
  std::condition_variable work;     // a phrase or a close for the thread
  std::condition_variable settled;  // the thread has caught up
  std::optional<std::string> pending;
  UINT pending_flags = 0;
  bool close_wanted = false;
  bool busy = false;
  bool started = false;
  bool failed = false;  // the service failed; phrases are dropped until a close
  bool is_connected = false;
  bool on = false;                      // the game has spoken since it last turned speech off
  std::string language = "en";          // as the service names it
  SPDConnection* connection = nullptr;  // the thread's alone
};

// Never destroyed: the thread may still be inside a call to a service that hangs when the process ends.
Speaker& speaker() {
  static Speaker* const instance = new Speaker;
  return *instance;
}

// gettext's "pt_BR" is the service's "pt-BR" (an IETF language tag); the script's own texts are English.
std::string service_language(const std::string& gettext_name) {
  std::string tag = gettext_name.empty() ? "en" : gettext_name.substr(0, gettext_name.find_first_of(".@"));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

SPDConnection* connect(const std::string& language) {
  char* error = nullptr;
  SPDConnection* connection =
      spd_open2("brixel", "main", nullptr, SPD_MODE_SINGLE, nullptr, kAutospawn, &error);
  if (connection == nullptr) {
    // libspeechd's reason runs over lines; the player gets one.
    std::string reason = error != nullptr ? error : "no reason given";
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    while (!reason.empty() && reason.back() == ' ') {
      reason.pop_back();
    }
    std::fprintf(stderr, "speech: the speech service could not be reached (%s); playing on without speech\n",
                 reason.c_str());
  } else {
    // A service that hangs, or dies leaving the socket held by a child of its own, must not hold this
    // thread for ever: a call whose answer takes longer than this fails, and the service counts as gone.
    const timeval limit{kAnswerLimitSeconds, 0};
    setsockopt(connection->socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(connection->socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    BRIXEL_TRACE(kSpeech, "connected to the speech service");
    // The voice for the texts' language; a service without one keeps its default, which costs nothing here.
    const int refused = spd_set_language(connection, language.c_str());
    BRIXEL_TRACE(kSpeech, "asked for language %s%s", language.c_str(), refused != 0 ? ": refused" : "");
  }
  std::free(error);
  return connection;
}

// One phrase to the service; false when the service did not take it.
bool say(SPDConnection* connection, const std::string& phrase, UINT flags) {
  if ((flags & SPEAK_INTERRUPT) != 0 && spd_cancel(connection) != 0) {
    return false;
  }
  const int id = spd_say(connection, SPD_TEXT, phrase.c_str());
  BRIXEL_TRACE(kSpeech, "handed to the service as message %d: \"%s\"", id, phrase.c_str());
  return id > 0;
}

void run() {
  // A service that went away turns the next write into SIGPIPE; this thread takes it as a failed call.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  Speaker& s = speaker();
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.busy = false;
    s.settled.notify_all();
    s.work.wait(lock, [&] { return s.pending.has_value() || s.close_wanted; });
    s.busy = true;
    const bool close = s.close_wanted;
    std::optional<std::string> phrase = std::move(s.pending);
    const UINT flags = s.pending_flags;
    s.pending.reset();
    s.pending_flags = 0;
    s.close_wanted = false;
    SPDConnection* connection = s.connection;
    const bool failed = s.failed;
    const std::string language = s.language;
    lock.unlock();

    if (close) {
      if (connection != nullptr) {
        spd_cancel(connection);
        spd_close(connection);
        BRIXEL_TRACE(kSpeech, "closed the connection to the speech service");
      }
      connection = nullptr;
    }
    bool now_failed = close ? false : failed;
    if (phrase && !now_failed) {
      if (connection == nullptr) {
        connection = connect(language);
        now_failed = connection == nullptr;
      }
      if (connection != nullptr && !say(connection, *phrase, flags)) {
        std::fprintf(stderr, "speech: the speech service stopped answering; playing on without speech\n");
        spd_close(connection);
        connection = nullptr;
        now_failed = true;
      }
    }

    lock.lock();
    s.connection = connection;
    s.is_connected = connection != nullptr;
    s.failed = now_failed && !s.close_wanted;  // speech turned off meanwhile: the next phrase tries again
  }
}

}  // namespace

void settle() {
  Speaker& s = speaker();
  std::unique_lock lock(s.mutex);
  s.settled.wait(lock, [&] { return !s.started || (!s.busy && !s.pending && !s.close_wanted); });
}

void speak_in(const std::string& language) {
  Speaker& s = speaker();
  std::lock_guard lock(s.mutex);
  s.language = service_language(language);
}

bool on() {
  std::lock_guard lock(speaker().mutex);
  return speaker().on;
}

void say_if_on(const std::string& phrase, UINT flags) {
  if (on() && !phrase.empty()) {
    SpeakText(phrase.c_str(), flags);
  }
}

bool connected() {
  Speaker& s = speaker();
  std::lock_guard lock(s.mutex);
  return s.is_connected;
}

}  // namespace brixel::speech

// SpeakText: the phrase waits in a slot of one for the speaker thread; a newer phrase replaces it, keeping
// its wish to interrupt. Costs the game a lock and a copy, never a call to the service.
BOOL SpeakText(LPCSTR utf8, UINT flags) {
  using brixel::speech::speaker;
  auto& s = speaker();
  std::lock_guard lock(s.mutex);
  if (utf8 == nullptr) {
    s.on = false;
    s.failed = false;
    if (s.started) {
      s.pending.reset();
      s.pending_flags = 0;
      s.close_wanted = true;
      s.work.notify_one();
    }
    return TRUE;
  }
  s.on = true;
  if (s.failed) {
    return FALSE;
  }
  if (s.pending && (flags & SPEAK_INTERRUPT) == 0) {
    *s.pending += std::string(". ") + utf8;  // follows what waits, as it would have followed it being said
  } else {
    s.pending = utf8;
  }
  s.pending_flags |= flags;
  if (!s.started) {
    s.started = true;
    s.busy = true;
    std::thread(brixel::speech::run).detach();
  }
  s.work.notify_one();
  return TRUE;
}
