// The sound output on Windows: the module player's music through waveOut, fed by a thread of its own that
// keeps four buffers queued, so the device always has the next one when it finishes one. As on Linux the
// game's thread never waits for the device; an output that cannot be opened, or fails later, is told to the
// game's windows as WM_DEVICECHANGE and opened again every few seconds.
#include <windows.h>
// After windows.h, whose types they use.
#include <dbt.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/kernel/trace.h"
#include "platform/sound/output.h"
#include "platform/sound/output_steps.h"

namespace brixel::sound::output {
namespace {

using Clock = std::chrono::steady_clock;

// Four buffers of 2048 frames: about 190 ms queued at 44.1 kHz, so a late wake of the thread is not heard.
constexpr int kBuffers = 4;
constexpr std::size_t kBufferFrames = 2048;
// How long a release waits for its fade to be played: the queue and the fade, with a margin.
constexpr DWORD kFadeWaitMs = 600;

struct Buffer {
  WAVEHDR header{};
  std::vector<std::int16_t> samples;
  bool queued = false;
};

struct Keeper {
  std::mutex mutex;
  std::condition_variable settled;  // the thread has caught up with what was asked
  std::mutex render_mutex;          // held while the render function runs
  RenderFn render = nullptr;
  void* context = nullptr;
  bool wanted = false;
  int rate = 0;
  std::uintptr_t request = 0;
  std::uintptr_t device_request = 0;
  HWAVEOUT device = nullptr;
  Buffer buffers[kBuffers];
  std::vector<std::int16_t> fade;  // frames to play after the queue when the output is released
  bool unavailable = false;
  Clock::time_point retry_at;
  bool busy = false;
  bool quit = false;
  bool started = false;
  HANDLE wake = nullptr;  // set by waveOut when a buffer is done, and by the game's thread when it asks
  std::thread thread;
};

// Never destroyed: the game's music player releases the output from a static destructor at exit.
Keeper& keeper() {
  static Keeper* const instance = new Keeper;
  return *instance;
}

// Tells the game's windows, as Windows tells them of a device that went or came. Sent, not posted: the
// message carries a pointer, and Windows does not post such messages. Called without the keeper's lock, since
// the window procedure asks the player what it is doing.
BOOL CALLBACK tell_window(HWND window, LPARAM event) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) {
    static DEV_BROADCAST_HDR audio_interface = {sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0};
    SendMessageTimeoutA(window, WM_DEVICECHANGE, static_cast<WPARAM>(event),
                        reinterpret_cast<LPARAM>(&audio_interface), SMTO_NORMAL | SMTO_ABORTIFHUNG, 2000,
                        nullptr);
  }
  return TRUE;
}

void tell_windows(WPARAM event) {
  EnumWindows(tell_window, static_cast<LPARAM>(event));
}

std::string waveout_error(MMRESULT result) {
  char text[MAXERRORLENGTH] = "";
  if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR) {
    std::snprintf(text, sizeof text, "waveOut error %u", static_cast<unsigned>(result));
  }
  return text;
}

// With the keeper's lock held. Stops the device at once (what it still holds is dropped) and frees it.
void close_device(Keeper& k) {
  if (k.device == nullptr) {
    return;
  }
  waveOutReset(k.device);
  for (Buffer& buffer : k.buffers) {
    if (buffer.header.dwFlags & WHDR_PREPARED) {
      waveOutUnprepareHeader(k.device, &buffer.header, sizeof buffer.header);
    }
    buffer.queued = false;
  }
  waveOutClose(k.device);
  k.device = nullptr;
}

// With the keeper's lock held. Returns the event to tell the windows, or 0.
WPARAM open_device(Keeper& k) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = static_cast<DWORD>(k.rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  HWAVEOUT device = nullptr;
  const MMRESULT result =
      waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(k.wake), 0, CALLBACK_EVENT);
  if (result != MMSYSERR_NOERROR) {
    const bool first = !k.unavailable;
    k.unavailable = true;
    k.retry_at = Clock::now() + kRetryInterval;
    if (first) {
      say_unavailable(waveout_error(result), false);
      return DBT_DEVICEREMOVECOMPLETE;
    }
    return 0;
  }
  k.device = device;
  k.device_request = k.request;
  for (Buffer& buffer : k.buffers) {
    buffer.samples.assign(kBufferFrames * 2, 0);
    buffer.header = WAVEHDR{};
    buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
    buffer.header.dwBufferLength = static_cast<DWORD>(buffer.samples.size() * sizeof(std::int16_t));
    waveOutPrepareHeader(device, &buffer.header, sizeof buffer.header);
    buffer.queued = false;
  }
  BRIXEL_TRACE(kSound, "sound output open: waveOut at %d Hz", k.rate);
  if (k.unavailable) {
    k.unavailable = false;
    return DBT_DEVICEARRIVAL;
  }
  return 0;
}

// With the keeper's lock held: the device failed while playing. Returns the event to tell the windows.
WPARAM lose_device(Keeper& k, MMRESULT result) {
  close_device(k);
  k.unavailable = true;
  k.retry_at = Clock::now() + kRetryInterval;
  say_unavailable(waveout_error(result), true);
  return DBT_DEVICEREMOVECOMPLETE;
}

// With the keeper's lock held: fills every buffer the device has finished with and queues it again.
WPARAM refill(Keeper& k) {
  for (Buffer& buffer : k.buffers) {
    if (buffer.queued && !(buffer.header.dwFlags & WHDR_DONE)) {
      continue;
    }
    {
      std::lock_guard hold_render(k.render_mutex);
      k.render(k.context, buffer.samples.data(), kBufferFrames);
    }
    buffer.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    const MMRESULT result = waveOutWrite(k.device, &buffer.header, sizeof buffer.header);
    if (result != MMSYSERR_NOERROR) {
      return lose_device(k, result);
    }
    buffer.queued = true;
  }
  // A device that was unplugged may take buffers without complaint; asking where it is reveals it.
  MMTIME position{};
  position.wType = TIME_SAMPLES;
  const MMRESULT result = waveOutGetPosition(k.device, &position, sizeof position);
  return result == MMSYSERR_NOERROR ? 0 : lose_device(k, result);
}

// With the keeper's lock held: the output was released; what is queued plays, then the fade, then the device
// closes. The lock is let go while waiting, so the game's thread is never held up.
void finish(Keeper& k, std::unique_lock<std::mutex>& hold) {
  if (!k.fade.empty()) {
    WAVEHDR fade{};
    std::vector<std::int16_t> samples;
    samples.swap(k.fade);
    fade.lpData = reinterpret_cast<LPSTR>(samples.data());
    fade.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(std::int16_t));
    HWAVEOUT device = k.device;
    if (waveOutPrepareHeader(device, &fade, sizeof fade) == MMSYSERR_NOERROR) {
      if (waveOutWrite(device, &fade, sizeof fade) == MMSYSERR_NOERROR) {
        hold.unlock();
        const auto until = Clock::now() + std::chrono::milliseconds(kFadeWaitMs);
        while (!(fade.dwFlags & WHDR_DONE) && Clock::now() < until) {
          WaitForSingleObject(k.wake, 20);
        }
        hold.lock();
      }
      if (!(fade.dwFlags & WHDR_DONE)) {
        waveOutReset(device);
      }
      waveOutUnprepareHeader(device, &fade, sizeof fade);
    }
  }
  close_device(k);
}

void keep_output() {
  Keeper& k = keeper();
  std::unique_lock hold(k.mutex);
  for (;;) {
    WPARAM tell = 0;
    if (k.quit) {
      close_device(k);
      return;
    }
    if (k.device != nullptr && !k.wanted) {
      finish(k, hold);
      continue;
    }
    if (k.device != nullptr && k.device_request != k.request) {
      close_device(k);
    }
    if (k.wanted && k.device == nullptr && (!k.unavailable || Clock::now() >= k.retry_at)) {
      tell = open_device(k);
    }
    if (k.wanted && k.device != nullptr) {
      const WPARAM lost = refill(k);
      tell = tell != 0 ? tell : lost;
    }
    if (tell != 0) {
      hold.unlock();
      tell_windows(tell);
      hold.lock();
      continue;
    }
    k.busy = false;
    k.settled.notify_all();
    DWORD wait = INFINITE;
    if (k.wanted && k.unavailable) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(k.retry_at - Clock::now());
      wait = static_cast<DWORD>(std::max<long long>(left.count(), 1));
    } else if (k.device != nullptr) {
      wait = 1000;
    }
    hold.unlock();
    WaitForSingleObject(k.wake, wait);
    hold.lock();
  }
}

// At exit the thread stops; a device still open is stopped without waiting for it to drain.
void stop_keeper() {
  Keeper& k = keeper();
  {
    std::lock_guard hold(k.mutex);
    k.quit = true;
    SetEvent(k.wake);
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
    k.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atexit(stop_keeper);
    try {
      k.thread = std::thread(keep_output);
    } catch (const std::system_error& error) {
      std::fprintf(stderr, "sound output: no thread to open it on: %s\n", error.what());
      k.busy = false;
    }
  }
  SetEvent(k.wake);
}

}  // namespace

void request(int rate, RenderFn render, void* context) {
  Keeper& k = keeper();
  std::lock_guard hold(k.mutex);
  ++k.request;
  k.wanted = true;
  k.rate = rate;
  k.unavailable = false;
  k.fade.clear();
  {
    std::lock_guard hold_render(k.render_mutex);
    k.render = render;
    k.context = context;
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
  // The frames that follow the last ones queued, faded to silence, so the music ends where it was.
  const std::size_t frames = k.device != nullptr ? std::min(fade_frames, kMaxFadeFrames) : 0;
  k.fade.assign(frames * 2, 0);
  if (frames != 0) {
    std::lock_guard hold_render(k.render_mutex);
    k.render(k.context, k.fade.data(), frames);
    fade_to_silence(k.fade.data(), frames);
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
  return k.wanted && k.unavailable;
}

bool settled_open() {
  Keeper& k = keeper();
  std::unique_lock hold(k.mutex);
  k.settled.wait(hold, [&k] { return !k.busy || k.quit || !k.thread.joinable(); });
  return k.device != nullptr;
}

void lock_render() {
  keeper().render_mutex.lock();
}

void unlock_render() {
  keeper().render_mutex.unlock();
}

}  // namespace brixel::sound::output
