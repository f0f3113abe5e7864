// The decoder's warm-up thread: the module the program will load first, decoded ahead while the window opens.
#include "platform/sound/warm_up.h"

#include <libopenmpt/libopenmpt.h>
#include <pthread.h>

#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/kernel/trace.h"
#include "platform/modplayer.h"
#include "platform/sound/song.h"

namespace brixel::sound {
namespace {

struct WarmUp {
  std::mutex mutex;
  std::thread thread;
  bool pending = false;  // started, and its result not yet taken or discarded
  bool last_take_warm = false;
  // Written by the thread, read after joining it.
  std::string name;                  // the module asked for, empty when none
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
  if (!w.name.empty()) {
    std::string reason;
    if (read_module_file(w.name.c_str(), &w.bytes, reason) == FMOD_ERR_NONE) {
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

void start_decoder_warm_up(const char* name) {
  WarmUp& w = warm_up();
  std::lock_guard hold(w.mutex);
  if (w.pending) {
    return;
  }
  w.name = name != nullptr ? name : "";
  try {
    w.thread = std::thread(decode_ahead, std::ref(w));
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
    BRIXEL_TRACE(kFile, "music decoded ahead from \"%s\": %s", w.name.c_str(),
                 taken != nullptr  ? "the same bytes, used"
                 : w.name.empty()  ? "no module named"
                 : w.bytes.empty() ? "not a module"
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

bool last_take_was_warm() {
  std::lock_guard hold(warm_up().mutex);
  return warm_up().last_take_warm;
}

}  // namespace brixel::sound
