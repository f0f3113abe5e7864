// The decoder's first module in a process costs far more than later ones (its tables are computed once); a
// tiny module built in the background pays that while the main thread opens the window.
#include "platform/sound/warm_up.h"

#include <libopenmpt/libopenmpt.h>

#include <array>
#include <cstring>
#include <mutex>
#include <thread>

namespace brixel::sound {
namespace {

// The least ProTracker module: a header with the "M.K." tag, one position, one empty pattern.
constexpr std::size_t kHeaderBytes = 1084;
constexpr std::size_t kPatternBytes = 64 * 4 * 4;

void build_and_discard_tiny_module() {
  std::array<unsigned char, kHeaderBytes + kPatternBytes> mod{};
  mod[950] = 1;
  std::memcpy(mod.data() + 1080, "M.K.", 4);
  openmpt_module* decoder =
      openmpt_module_create_from_memory2(mod.data(), mod.size(), openmpt_log_func_silent, nullptr,
                                         openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  openmpt_module_destroy(decoder);
}

struct WarmUp {
  std::mutex mutex;
  std::thread thread;
  // The last resort for a program that calls exit() without finishing: the thread must not outlive it.
  ~WarmUp() { finish(); }
  void finish() {
    std::lock_guard hold(mutex);
    if (thread.joinable()) {
      thread.join();
    }
  }
};

WarmUp& warm_up() {
  static WarmUp instance;
  return instance;
}

}  // namespace

void start_decoder_warm_up() {
  WarmUp& w = warm_up();
  std::lock_guard hold(w.mutex);
  if (!w.thread.joinable()) {
    try {
      w.thread = std::thread(build_and_discard_tiny_module);
    } catch (const std::system_error&) {
      // No thread: the first real module pays the set-up instead.
    }
  }
}

void finish_decoder_warm_up() {
  warm_up().finish();
}

}  // namespace brixel::sound
