// The trace switch: which channels a BRIXEL_TRACE value turns on, and the one line each event prints.
#include "platform/kernel/trace.h"

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace trace = brixel::trace;

namespace {

// Items are separated by commas, surrounding spaces are trimmed and empty items are skipped. Names
// match case-sensitively, so "Paint" is unknown. Unknown names are quoted and joined with ", ".
TEST(TraceChannels, ReadFromTheSwitchsValue) {
  struct Case {
    const char* value;
    unsigned on;
    const char* unknown;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"msg", trace::kMsg, ""},
      {"paint,menu", trace::kPaint | trace::kMenu, ""},
      {" sound , file ,", trace::kSound | trace::kFile, ""},
      {"all", trace::kAll, ""},
      {"msg,Paint,,x", trace::kMsg, "'Paint', 'x'"},
      {",,,", 0, ""},
  };
  for (const Case& c : cases) {
    std::string unknown;
    EXPECT_EQ(trace::parse_channels(c.value, unknown), c.on) << c.value;
    EXPECT_EQ(unknown, c.unknown) << c.value;
  }
  std::string unknown;
  // A null value turns on no channels.
  EXPECT_EQ(trace::parse_channels(nullptr, unknown), 0u);
}

// A channel that is off evaluates nothing; one that is on prints one line naming it.
TEST(TraceChannels, PrintOnlyWhatIsOn) {
  // trace::channels is shared process-wide state, so it is saved and restored to keep it from
  // leaking into other tests.
  const unsigned saved = trace::channels;
  int evaluated = 0;
  auto count = [&] { return ++evaluated; };

  trace::channels = trace::kPaint;
  testing::internal::CaptureStderr();
  // kMsg is off, so count() is never evaluated. That is why `evaluated` ends at 1, from the kPaint
  // line only.
  BRIXEL_TRACE(kMsg, "never %d", count());
  BRIXEL_TRACE(kPaint, "drawn %d", count());
  const std::string printed = testing::internal::GetCapturedStderr();
  trace::channels = saved;

  EXPECT_EQ(evaluated, 1);
  // rfind with position 0 returns 0 only when the output begins with "trace:paint: ".
  EXPECT_EQ(printed.rfind("trace:paint: ", 0), 0u) << printed;
  EXPECT_NE(printed.find("drawn 1\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("never"), std::string::npos) << printed;
}

TEST(TraceChannels, DescribeMessagesWithTheirPoint) {
  // MAKELPARAM puts x in the low word and y in the high word. 340 is 0x154 and 120 is 0x78, which
  // gives 0x1540078.
  EXPECT_EQ(trace::describe_message(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 340)),
            "WM_LBUTTONDOWN wParam=0x1 lParam=0x1540078 (x 120, y 340)");
  // 40009 in hex is 0x9c49.
  EXPECT_EQ(trace::describe_message(WM_COMMAND, 40009, 0),
            "WM_COMMAND wParam=0x9c49 lParam=0x0 (command 40009)");
  EXPECT_EQ(trace::describe_message(0x7777, 0, 0), "message 0x7777 wParam=0x0 lParam=0x0");
}

}  // namespace
