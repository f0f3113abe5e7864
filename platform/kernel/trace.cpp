// The trace switch: which channels BRIXEL_TRACE turns on, and the lines they print.
#include "platform/kernel/trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/kernel/printable.h"
#include "platform/winapi.h"

namespace brixel::trace {
namespace {

// Matches whole bit values only, so a single channel finds its name; a combined value such as kAll
// or two channels ORed together matches no entry and prints as "?".
const char* channel_name(Channel channel) {
  for (const ChannelName& c : kChannels) {
    if (c.bits == channel) {
      return c.name;
    }
  }
  return "?";
}

// "msg, paint, menu, sound, file and all", for the help on a name BRIXEL_TRACE does not know.
std::string channel_names() {
  std::string names;
  for (const ChannelName& c : kChannels) {
    // Puts a separator before every name but the first, giving "msg, paint, ...".
    names += names.empty() ? "" : ", ";
    names += c.name;
  }
  return names + " and all";
}

// Time since the process started, so the lines show where the time of a click goes.
const auto kStart = std::chrono::steady_clock::now();

// Runs once, through the initialiser of `channels`, before main. Unknown names are reported on
// standard error but do not stop the known ones from switching on.
unsigned from_environment() {
  const char* value = std::getenv("BRIXEL_TRACE");
  if (value == nullptr) {
    return 0;
  }
  std::string unknown;
  const unsigned on = parse_channels(value, unknown);
  if (!unknown.empty()) {
    std::fprintf(stderr, "BRIXEL_TRACE: no channel named %s (there are %s)\n",
                 kernel::printable(unknown).c_str(), channel_names().c_str());
  }
  return on;
}

// Returns nullptr for any message not listed here, and describe_message then prints the number in
// hex instead.
const char* message_name(UINT message) {
  switch (message) {
    case WM_NULL:
      return "WM_NULL";
    case WM_CREATE:
      return "WM_CREATE";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_SIZE:
      return "WM_SIZE";
    case WM_ACTIVATE:
      return "WM_ACTIVATE";
    case WM_ENTERMENULOOP:
      return "WM_ENTERMENULOOP";
    case WM_EXITMENULOOP:
      return "WM_EXITMENULOOP";
    case WM_PAINT:
      return "WM_PAINT";
    case WM_DEVICECHANGE:
      return "WM_DEVICECHANGE";
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_QUIT:
      return "WM_QUIT";
    case WM_ERASEBKGND:
      return "WM_ERASEBKGND";
    case WM_NCLBUTTONDOWN:
      return "WM_NCLBUTTONDOWN";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_SYSKEYDOWN:
      return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
      return "WM_SYSKEYUP";
    case WM_SYSCHAR:
      return "WM_SYSCHAR";
    case WM_COMMAND:
      return "WM_COMMAND";
    case WM_INITDIALOG:
      return "WM_INITDIALOG";
    case WM_TIMER:
      return "WM_TIMER";
    case WM_MOUSEMOVE:
      return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN:
      return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
      return "WM_RBUTTONUP";
    default:
      return nullptr;
  }
}

bool carries_point(UINT message) {
  // lParam of these messages packs x in its low word and y in its high word. The range also covers
  // every message numbered between WM_MOUSEMOVE and WM_RBUTTONUP.
  return message == WM_NCLBUTTONDOWN || (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP);
}

}  // namespace

unsigned channels = from_environment();

// Example: " msg, ,paint,foo" gives kMsg|kPaint; the blank word is skipped, and unknown becomes
// "'foo'". Only spaces are trimmed, and names are compared case-sensitively.
unsigned parse_channels(const char* value, std::string& unknown) {
  unsigned on = 0;
  std::string_view rest = value != nullptr ? value : "";
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view word = rest.substr(0, comma);
    // With no comma left, rest becomes empty and the loop ends after this word; a trailing comma
    // also leaves rest empty.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!word.empty() && word.front() == ' ') {
      word.remove_prefix(1);
    }
    while (!word.empty() && word.back() == ' ') {
      word.remove_suffix(1);
    }
    if (word.empty()) {
      continue;
    }
    // "all" is not in kChannels, so it is recognised here, and the loop below never matches it.
    bool known = word == "all";
    if (known) {
      on |= kAll;
    }
    for (const ChannelName& c : kChannels) {
      if (word == c.name) {
        on |= c.bits;
        known = true;
      }
    }
    if (!known) {
      // Quotes each name and separates them with commas, as in "'foo', 'bar'".
      unknown += (unknown.empty() ? "'" : ", '") + std::string(word) + "'";
    }
  }
  return on;
}

void print(Channel channel, const char* format, ...) {
  // Milliseconds since kStart. For example, 12.5 ms prints as "trace:msg:    12.500 ms  ".
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
  char line[512];
  int used = std::snprintf(line, sizeof line, "trace:%s: %9.3f ms  ", channel_name(channel), ms);
  va_list args;
  va_start(args, format);
  // Formats into whatever is left of the 512 bytes; longer text is cut short.
  std::vsnprintf(line + used, sizeof line - static_cast<size_t>(used), format, args);
  va_end(args);
  // The newline is added after copying, so it survives even when the formatted text filled the
  // buffer.
  std::string text(line);
  text += '\n';
  // One write per line, so lines from the audio thread and the main thread never interleave.
  std::fputs(text.c_str(), stderr);
}

std::string describe_message(UINT message, WPARAM wParam, LPARAM lParam) {
  char text[160];
  const char* name = message_name(message);
  int used = name != nullptr ? std::snprintf(text, sizeof text, "%s", name)
                             : std::snprintf(text, sizeof text, "message 0x%04x", message);
  used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), " wParam=0x%lx lParam=0x%lx",
                        static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
  if (carries_point(message)) {
    // The casts to short make points left of or above the window negative: a low word of 0xFFFE
    // reads as x -2.
    std::snprintf(text + used, sizeof text - static_cast<size_t>(used), " (x %d, y %d)",
                  static_cast<int>(static_cast<short>(LOWORD(lParam))),
                  static_cast<int>(static_cast<short>(HIWORD(lParam))));
  } else if (message == WM_COMMAND) {
    // The low word of wParam is the menu or control command id.
    std::snprintf(text + used, sizeof text - static_cast<size_t>(used), " (command %u)",
                  static_cast<unsigned>(LOWORD(wParam)));
  }
  return text;
}

}  // namespace brixel::trace
