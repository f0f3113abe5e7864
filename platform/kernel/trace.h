// The trace switch: BRIXEL_TRACE=msg,paint,menu,sound,file (any of them, or all) prints one line on standard
// error per event of those kinds, to follow a click from the desktop's event to the repaint.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winapi_types.h"

namespace brixel::sdl {
struct Event;
}

namespace brixel::trace {

enum Channel : unsigned {
  kMsg = 1u << 0,    // a desktop event read, a message posted or delivered to a window procedure
  kPaint = 1u << 1,  // a window invalidated, BeginPaint and its rectangle, a frame put on the screen
  kMenu = 1u << 2,   // a menu opened, a pop-up shown, a command chosen or the menu left
  kSound = 1u << 3,  // each FSOUND_/FMUSIC_ call and its result
  kFile = 1u << 4,   // a file the game asked for, and whether it opened
  kAll = kMsg | kPaint | kMenu | kSound | kFile,
};

// The channels switched on. Set from BRIXEL_TRACE before main; zero (nothing traced) otherwise.
extern unsigned channels;

// The channels a BRIXEL_TRACE value names ("msg,paint", "all", "" for none). Names it does not know go into
// `unknown`, comma-separated, so the caller can say so; they switch nothing on.
unsigned parse_channels(const char* value, std::string& unknown);

// Writes "trace:<channel>: <text>" and a newline to standard error in one piece. Call it through
// BRIXEL_TRACE, which tests the channel first.
void print(Channel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Readable forms for the trace lines: a message with its parameters (a mouse message's point decoded), and a
// desktop event.
std::string describe_message(UINT message, WPARAM wParam, LPARAM lParam);
std::string describe_event(const sdl::Event& event);

}  // namespace brixel::trace

// One trace line when `channel` (kMsg, kPaint, ...) is on. Off, it costs one well-predicted test of a global;
// the arguments are not evaluated.
#define BRIXEL_TRACE(channel, ...)                                                          \
  do {                                                                                      \
    if (__builtin_expect((::brixel::trace::channels & ::brixel::trace::channel) != 0, 0)) { \
      ::brixel::trace::print(::brixel::trace::channel, __VA_ARGS__);                        \
    }                                                                                       \
  } while (0)
