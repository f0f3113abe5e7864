// How the process meets the signals a desktop session sends it.
#include "platform/kernel/signals.h"

#include <csignal>

namespace brixel::kernel {
namespace {

// Only raise() here: it is safe in a signal handler. SIGTERM's own handler, set up with the window layer,
// turns it into the close request; before that layer runs, SIGTERM ends the process as it would anyway.
void hang_up(int) {
  std::raise(SIGTERM);
}

}  // namespace

void set_up_signals() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction relay {};
    relay.sa_handler = hang_up;
    sigemptyset(&relay.sa_mask);
    sigaction(SIGHUP, &relay, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace brixel::kernel
