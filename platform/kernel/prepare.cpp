// Start-up work the layer does on a second thread while the program opens its window: the fonts and the
// module decoder's shared tables, which would otherwise be built one after the other on the way to the first
// frame.
#include "platform/kernel/prepare.h"

#include <array>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/gdi/font.h"
#include "platform/sound/song.h"

namespace brixel::kernel {
namespace {

std::mutex& guard() {
  static std::mutex* const instance = new std::mutex;
  return *instance;
}

// Never destroyed: a thread still joinable when destroyed would end the process.
std::thread& worker() {
  static std::thread* const instance = new std::thread;
  return *instance;
}

void prepare() {
  // The menu font is wanted first (the window's menu bar is measured as the window is created), the system
  // font at the first text. Each is built once, by whichever thread asks first; the other waits.
  brixel::gdi::measure_menu_text("");
  brixel::gdi::measure_text("");
  // The decoder builds its shared tables (16 ms of sines and cosines here) at the first module it is given,
  // even one it refuses: give it a block of zeros now, and the game's song later loads in about 5 ms.
  const std::array<unsigned char, 2048> nothing{};
  int error = 0;
  brixel::sound::destroy_song(brixel::sound::load_song_memory(nothing.data(), nothing.size(), &error));
}

}  // namespace

void prepare_in_background() {
  std::lock_guard<std::mutex> hold(guard());
  if (worker().joinable()) {
    return;
  }
  try {
    worker() = std::thread(prepare);
  } catch (const std::system_error&) {
    // No thread to spare: everything is built on first use instead, as it would be without this.
  }
}

void finish_preparing() {
  std::lock_guard<std::mutex> hold(guard());
  if (worker().joinable()) {
    worker().join();
  }
}

}  // namespace brixel::kernel
