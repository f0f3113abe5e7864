// Work waiting for the display: the hook runs once, when the display opens, and never for a display that
// could not open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/video.h"

namespace {

int calls = 0;
void CountCall() {
  ++calls;
}

TEST(VideoStart, TheHookRunsOnceWhenTheDisplayOpens) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  calls = 0;
  brixel::sdl::call_when_video_starts(CountCall);
  EXPECT_EQ(calls, 0);
  std::string reason;
  ASSERT_TRUE(brixel::sdl::start_video(reason)) << reason;
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(brixel::sdl::start_video(reason));
  EXPECT_EQ(calls, 1);
  brixel::sdl::stop_video();
}

TEST(VideoStart, NoDisplayNoHook) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  calls = 0;
  brixel::sdl::call_when_video_starts(CountCall);
  std::string reason;
  EXPECT_FALSE(brixel::sdl::start_video(reason));
  EXPECT_EQ(calls, 0);
}

}  // namespace
