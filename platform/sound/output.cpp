// The sound output's keeper thread: opens, closes and reopens the SDL device away from the game's thread, and
// tells the windows when the device goes and comes back.
#include "platform/sound/output.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/kernel/trace.h"
#include "platform/sdl/audio.h"
#include "platform/sound/output_steps.h"
#include "platform/winapi_user.h"

namespace brixel::sound::output {
namespace {

using Clock = std::chrono::steady_clock;

// How long a release waits for its fade to be handed to the device: two device buffers and a margin. A
// device that stopped calling back is closed anyway.
constexpr auto kFadeWait = std::chrono::milliseconds(500);

// What SDL's audio thread reads. Requests are numbered; a device renders the music only while it serves the
// latest request, so a device on its way out can never play a song that has moved on.
struct Render {
  std::mutex mutex;
  RenderFn render = nullptr;
  void* context = nullptr;
  std::uintptr_t live = 0;  // the request whose device renders the music; 0 after a release
  std::uintptr_t fading = 0;
  std::int16_t fade[kMaxFadeFrames * 2] = {};
  std::size_t fade_frames = 0;
  std::size_t fade_position = 0;
};

struct Keeper {
  std::mutex mutex;
  std::condition_variable work;     // something for the keeper thread to do
  std::condition_variable settled;  // the keeper thread is waiting again
  bool wanted = false;
  int rate = 0;
  std::uintptr_t request = 0;  // the latest request
  std::uint32_t device = 0;
  std::uintptr_t device_request = 0;
  std::atomic<std::uintptr_t> lost{0};  // a request whose device SDL reported lost
  bool fade_played = false;
  bool unavailable = false;  // wanted, no device, a retry due at retry_at
  Clock::time_point retry_at;
  bool busy = false;   // the keeper thread has not yet caught up with what was asked
  std::string driver;  // the driver of the last device that played: what a retry asks for
  bool quit = false;
  bool started = false;
  std::thread thread;
};

// Never destroyed: the game's music player releases the output from a static destructor at exit.
Render& render_state() {
  static Render* const instance = new Render;
  return *instance;
}

Keeper& keeper() {
  static Keeper* const instance = new Keeper;
  return *instance;
}

// Runs on SDL's audio thread.
void on_audio(void* context, std::int16_t* out, std::size_t frames) {
  const auto request = reinterpret_cast<std::uintptr_t>(context);
  Render& r = render_state();
  std::unique_lock hold(r.mutex);
  if (request == r.live && keeper().lost != request) {
    r.render(r.context, out, frames);
    return;
  }
  std::fill(out, out + frames * 2, std::int16_t{0});
  if (request != r.fading) {
    return;
  }
  // The fade, then silence. The call after the one that handed out the fade's end tells the keeper that the
  // whole fade has gone to the device.
  const bool finished_before = r.fade_position >= r.fade_frames;
  const std::size_t take = std::min(frames, r.fade_frames - std::min(r.fade_frames, r.fade_position));
  std::copy_n(r.fade + r.fade_position * 2, take * 2, out);
  r.fade_position += take;
  hold.unlock();  // the keeper's lock is taken before the render lock, never after it
  if (finished_before) {
    Keeper& k = keeper();
    std::lock_guard hold_keeper(k.mutex);
    k.fade_played = true;
    k.work.notify_all();
  }
}

// Runs on SDL's audio thread of the lost device.
void on_lost(void* context) {
  Keeper& k = keeper();
  std::lock_guard hold(k.mutex);
  k.lost = reinterpret_cast<std::uintptr_t>(context);
  k.work.notify_all();
}

// Says what happened on standard error and tells every top-level window, as Windows tells them about a
// device that went or came.
void tell_windows(WPARAM event) {
  static const DEV_BROADCAST_HDR kAudioInterface = {sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0};
  PostMessageA(HWND_BROADCAST, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&kAudioInterface));
}

void report_unavailable(const std::string& why, bool was_open) {
  say_unavailable(why, was_open);
  tell_windows(DBT_DEVICEREMOVECOMPLETE);
}

bool fading(std::uintptr_t request) {
  Render& r = render_state();
  std::lock_guard hold(r.mutex);
  return r.fading == request && r.fade_frames != 0;
}

// With the keeper's lock held; lets go of it while SDL works. Says nothing and closes nothing when the
// process is ending: nothing waits for a device to drain then.
void close_device(std::unique_lock<std::mutex>& hold) {
  Keeper& k = keeper();
  const std::uint32_t device = k.device;
  const bool lost = k.lost == k.device_request;
  if (!lost && fading(k.device_request)) {
    k.work.wait_for(hold, kFadeWait, [&k] { return k.fade_played || k.quit; });
  }
  k.device = 0;
  if (k.quit) {
    return;
  }
  if (lost && k.wanted && k.device_request == k.request) {
    k.unavailable = true;
    k.retry_at = Clock::now() + kRetryInterval;
    report_unavailable("the " + k.driver + " audio device went away", true);
  }
  hold.unlock();
  sdl::close_audio_output(device);
  hold.lock();
}

// With the keeper's lock held; lets go of it while SDL works.
void open_device(std::unique_lock<std::mutex>& hold) {
  Keeper& k = keeper();
  const std::uintptr_t request = k.request;
  const int rate = k.rate;
  // A retry asks for the driver that was lost (or, when none ever played, for a sound server), so a server
  // that is gone does not make SDL try the sound card behind it, and fill standard error with its failure.
  const std::string prefer = !k.unavailable ? "" : !k.driver.empty() ? k.driver : "pulseaudio,pipewire";
  k.lost = 0;  // any device lost before is closed by now
  hold.unlock();
  std::string why;
  const std::uint32_t device =
      sdl::open_audio_output(rate, on_audio, on_lost, reinterpret_cast<void*>(request), prefer, why);
  hold.lock();
  if (device == 0) {
    // A failure for a request that has since been replaced is nobody's news: the next open comes at once.
    if (k.request == request) {
      if (!k.unavailable) {
        report_unavailable(why, false);
      }
      k.unavailable = true;
      k.retry_at = Clock::now() + kRetryInterval;
    }
    return;
  }
  BRIXEL_TRACE(kSound, "sound output open: %s", sdl::audio_driver_in_use().c_str());
  k.device = device;
  k.device_request = request;
  k.driver = sdl::audio_driver_in_use();
  if (k.unavailable) {
    k.unavailable = false;
    if (k.request == request) {
      tell_windows(DBT_DEVICEARRIVAL);
    }
  }
}

void keep_output() {
  Keeper& k = keeper();
  std::unique_lock hold(k.mutex);
  for (;;) {
    const bool stale =
        k.device != 0 && (!k.wanted || k.device_request != k.request || k.lost == k.device_request);
    if (stale || (k.device != 0 && k.quit)) {
      close_device(hold);
      continue;
    }
    if (k.quit) {
      return;
    }
    if (k.wanted && k.device == 0 && (!k.unavailable || Clock::now() >= k.retry_at)) {
      open_device(hold);
      continue;
    }
    k.busy = false;
    k.settled.notify_all();
    // No timeout unless a retry is due: with the output open, or not wanted, the thread sleeps until asked.
    if (k.wanted && k.unavailable) {
      k.work.wait_until(hold, k.retry_at);
    } else {
      k.work.wait(hold);
    }
  }
}

// Runs before the static destructors of objects made before the first request (the game's music player among
// them): the keeper stops, and a device still open is left to the end of the process.
void stop_keeper() {
  Keeper& k = keeper();
  {
    std::lock_guard hold(k.mutex);
    k.quit = true;
    k.work.notify_all();
  }
  if (k.thread.joinable()) {
    k.thread.join();
  }
}

// With the keeper's lock held.
void wake_keeper() {
  Keeper& k = keeper();
  k.busy = true;
  if (!k.started && !k.quit) {
    k.started = true;
    std::atexit(stop_keeper);
    try {
      k.thread = std::thread(keep_output);
    } catch (const std::system_error& error) {
      std::fprintf(stderr, "sound output: no thread to open it on: %s\n", error.what());
      k.busy = false;
    }
  }
  k.work.notify_all();
}

}  // namespace

void request(int rate, RenderFn render, void* context) {
  Keeper& k = keeper();
  std::lock_guard hold(k.mutex);
  ++k.request;
  k.wanted = true;
  k.rate = rate;
  k.unavailable = false;
  {
    Render& r = render_state();
    std::lock_guard hold_render(r.mutex);
    r.render = render;
    r.context = context;
    r.live = k.request;
  }
  wake_keeper();
}

void release(std::size_t fade_frames) {
  Keeper& k = keeper();
  std::lock_guard hold(k.mutex);
  if (!k.wanted) {
    return;
  }
  k.wanted = false;
  k.unavailable = false;
  {
    Render& r = render_state();
    std::lock_guard hold_render(r.mutex);
    // The frames that follow the last ones handed out, so the fade starts where the music was, with no jump.
    // A lost device has nothing to fade.
    const bool playing = k.device != 0 && k.device_request == r.live && k.lost != r.live;
    r.fade_frames = playing ? std::min(fade_frames, kMaxFadeFrames) : 0;
    if (r.fade_frames != 0) {
      r.render(r.context, r.fade, r.fade_frames);
      fade_to_silence(r.fade, r.fade_frames);
    }
    r.fade_position = 0;
    r.fading = r.live;
    r.live = 0;
    k.fade_played = false;
  }
  wake_keeper();
}

bool requested() {
  Keeper& k = keeper();
  std::lock_guard hold(k.mutex);
  return k.wanted;
}

bool unavailable() {
  Keeper& k = keeper();
  std::lock_guard hold(k.mutex);
  return k.wanted && (k.unavailable || (k.lost != 0 && k.lost == k.device_request));
}

bool settled_open() {
  Keeper& k = keeper();
  std::unique_lock hold(k.mutex);
  k.settled.wait(hold, [&k] { return !k.busy || k.quit || !k.thread.joinable(); });
  return k.device != 0 && k.lost != k.device_request;
}

void lock_render() {
  render_state().mutex.lock();
}

void unlock_render() {
  render_state().mutex.unlock();
}

}  // namespace brixel::sound::output
