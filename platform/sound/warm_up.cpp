// The decoder's warm-up thread and the one line in the user's cache (`music`: the absolute path of the module
// loaded last) that tells it which file to decode ahead.
#include "platform/sound/warm_up.h"

#include <libopenmpt/libopenmpt.h>
#include <pthread.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/kernel/cache_folder.h"
#include "platform/kernel/trace.h"
#include "platform/modplayer.h"
#include "platform/sound/song.h"

namespace brixel::sound {
namespace {

constexpr const char* kCacheName = "music";

struct WarmUp {
  std::mutex mutex;
  std::thread thread;
  bool ever_started = false;
  bool pending = false;  // started, and its result not yet taken or discarded
  bool last_take_warm = false;
  // Written by the thread, read after joining it.
  std::string remembered;            // the path read from the cache, empty when none
  std::vector<unsigned char> bytes;  // what `decoder` was made from
  openmpt_module* decoder = nullptr;

  // The last resort for a program that calls exit() without finishing: the thread must not outlive it.
  ~WarmUp() { finish(); }

  void join() {
    if (thread.joinable()) {
      thread.join();
    }
  }
  void discard() {
    if (decoder != nullptr) {
      openmpt_module_destroy(decoder);
      decoder = nullptr;
    }
    bytes.clear();
    bytes.shrink_to_fit();
  }
  void finish() {
    std::lock_guard hold(mutex);
    join();
    discard();
    pending = false;
  }
};

WarmUp& warm_up() {
  static WarmUp instance;
  return instance;
}

// The remembered path: one absolute path without control characters, or empty.
std::string read_remembered_path() {
  std::string line = kernel::read_cache_file(kCacheName, PATH_MAX);
  line = line.substr(0, line.find('\n'));
  if (line.empty() || line[0] != '/') {
    return {};
  }
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return {};
    }
  }
  return line;
}

// The least ProTracker module: a header with the "M.K." tag, one position, one empty pattern.
void decode_tiny_module() {
  std::array<unsigned char, 1084 + 64 * 4 * 4> mod{};
  mod[950] = 1;
  std::memcpy(mod.data() + 1080, "M.K.", 4);
  if (openmpt_module* decoder = create_decoder(mod.data(), mod.size(), nullptr)) {
    openmpt_module_destroy(decoder);
  }
}

// The thread's work. Reading goes through the same checks as a load (regular files only, sizes bounded), and
// prints nothing: a file that fails here fails again, and is reported, when the program loads it.
void decode_ahead(WarmUp& w) {
  // Named, so a profile or `top -H` tells it from the main thread.
  pthread_setname_np(pthread_self(), "brixel-warm-up");
  w.remembered = read_remembered_path();
  if (!w.remembered.empty()) {
    std::string reason;
    if (read_module_file(w.remembered.c_str(), &w.bytes, reason) == FMOD_ERR_NONE) {
      w.decoder = create_decoder(w.bytes.data(), w.bytes.size(), nullptr);
    }
    if (w.decoder != nullptr) {
      return;
    }
    w.bytes.clear();
  }
  decode_tiny_module();
}

}  // namespace

void start_decoder_warm_up() {
  WarmUp& w = warm_up();
  std::lock_guard hold(w.mutex);
  if (w.pending) {
    return;
  }
  try {
    w.thread = std::thread(decode_ahead, std::ref(w));
    w.ever_started = true;
    w.pending = true;
  } catch (const std::system_error&) {
    // No thread: the load pays the set-up instead.
  }
}

openmpt_module* take_warmed_decoder(const void* data, std::size_t size) {
  WarmUp& w = warm_up();
  std::lock_guard hold(w.mutex);
  w.join();
  openmpt_module* taken = nullptr;
  if (w.decoder != nullptr && w.bytes.size() == size && std::memcmp(w.bytes.data(), data, size) == 0) {
    taken = w.decoder;
    w.decoder = nullptr;
  }
  if (w.pending) {
    BRIXEL_TRACE(kFile, "music decoded ahead from \"%s\": %s", w.remembered.c_str(),
                 taken != nullptr       ? "the same bytes, used"
                 : w.remembered.empty() ? "nothing remembered"
                 : w.bytes.empty()      ? "not a module now"
                                        : "other bytes, decoded again");
  }
  w.discard();
  w.pending = false;
  w.last_take_warm = taken != nullptr;
  return taken;
}

void finish_decoder_warm_up() {
  warm_up().finish();
}

void remember_module_path(const char* name) {
  WarmUp& w = warm_up();
  std::lock_guard hold(w.mutex);
  if (!w.ever_started || name == nullptr) {
    return;
  }
  w.join();  // the thread writes `remembered`
  char absolute[PATH_MAX];
  if (realpath(name, absolute) == nullptr || std::strchr(absolute, '\n') != nullptr) {
    return;
  }
  if (w.remembered != absolute) {
    w.remembered = absolute;
    kernel::replace_cache_file(kCacheName, w.remembered + "\n");
  }
}

bool last_take_was_warm() {
  std::lock_guard hold(warm_up().mutex);
  return warm_up().last_take_warm;
}

}  // namespace brixel::sound
