// The trace switch: BRIXEL_TRACE names channels (or all) whose events print one line each on standard error,
// to follow a click from the desktop's event to the repaint.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winapi_types.h"

namespace brixel::trace {

// Every channel, one line each: its constant and the word BRIXEL_TRACE takes for it. A new channel is a new
// line here; its bit, its name, the help on an unknown name and `kAll` follow from the list.
#define BRIXEL_TRACE_CHANNELS(X)                                                                       \
  X(kMsg, "msg")       /* a desktop event read, a message posted or delivered to a window procedure */ \
  X(kPaint, "paint")   /* a window invalidated, BeginPaint and its rectangle, a frame on the screen */ \
  X(kMenu, "menu")     /* a menu opened, a pop-up shown, a command chosen or the menu left */          \
  X(kSound, "sound")   /* each FSOUND_/FMUSIC_ call and its result */                                  \
  X(kFile, "file")     /* a file the game asked for, and whether it opened */                          \
  X(kSpeech, "speech") /* a phrase handed to the speech service, a connection made or closed */        \
  /* a new channel goes above this line */

// Each channel's place in the list, from which its bit follows.
enum ChannelIndex : unsigned {
#define BRIXEL_TRACE_CHANNEL_INDEX(constant, name) constant##Index,
  BRIXEL_TRACE_CHANNELS(BRIXEL_TRACE_CHANNEL_INDEX)
#undef BRIXEL_TRACE_CHANNEL_INDEX
      kChannelCount
};
static_assert(kChannelCount < 32, "each channel is one bit of an unsigned, and kAll one more");

enum Channel : unsigned {
#define BRIXEL_TRACE_CHANNEL_BIT(constant, name) constant = 1u << constant##Index,
  BRIXEL_TRACE_CHANNELS(BRIXEL_TRACE_CHANNEL_BIT)
#undef BRIXEL_TRACE_CHANNEL_BIT
      kAll = (1u << kChannelCount) - 1,
};

struct ChannelName {
  const char* name;
  Channel bits;
};

// The channels by name, in the list's order; "all" is not among them.
inline constexpr ChannelName kChannels[] = {
#define BRIXEL_TRACE_CHANNEL_NAME(constant, name) {name, constant},
    BRIXEL_TRACE_CHANNELS(BRIXEL_TRACE_CHANNEL_NAME)
#undef BRIXEL_TRACE_CHANNEL_NAME
};

// The channels switched on. Set from BRIXEL_TRACE before main; zero (nothing traced) otherwise.
extern unsigned channels;

// The channels a BRIXEL_TRACE value names ("msg,paint", "all", "" for none). Names it does not know go into
// `unknown`, comma-separated, so the caller can say so; they switch nothing on.
unsigned parse_channels(const char* value, std::string& unknown);

// Writes "trace:<channel>: <text>" and a newline to standard error in one piece. Call it through
// BRIXEL_TRACE, which tests the channel first.
void print(Channel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The readable form of a message for the trace lines: its name and parameters, a mouse message's point
// decoded. (A desktop event's words live with the desktop's code: sdl::describe_event.)
std::string describe_message(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace brixel::trace

// One trace line when `channel` (kMsg, kPaint, ...) is on. Off, it costs one well-predicted test of a global;
// the arguments are not evaluated.
#define BRIXEL_TRACE(channel, ...)                                                          \
  do {                                                                                      \
    if (__builtin_expect((::brixel::trace::channels & ::brixel::trace::channel) != 0, 0)) { \
      ::brixel::trace::print(::brixel::trace::channel, __VA_ARGS__);                        \
    }                                                                                       \
  } while (0)
