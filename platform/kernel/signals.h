// How the process meets the signals a desktop session sends it.
#pragma once

namespace brixel::kernel {

// SIGHUP (the terminal that started the game went away) becomes the close request SIGTERM already is, so the
// game ends through its orderly shut-down; SIGPIPE is ignored, so a closed output stream costs only the lines
// written to it. Dispositions the parent chose to ignore stay ignored.
void set_up_signals();

}  // namespace brixel::kernel
