// Menu item texts taken apart: the shown text, the underlined mnemonic and the right-aligned part.
#include "platform/user/menu_label.h"

#include <gtest/gtest.h>

namespace brixel::user {
namespace {

TEST(MenuLabelTest, MarksBecomeOneUnderlinedMnemonic) {
  struct Case {
    const char* raw;
    const char* text;
    int underline;
    char mnemonic;
    const char* shortcut;
  };
  const Case cases[] = {
      {"E&xit", "Exit", 1, 'x', ""},
      {"&Options", "Options", 0, 'o', ""},
      {"Start &Normal Game", "Start Normal Game", 6, 'n', ""},
      {"Speed Game Settings", "Speed Game Settings", -1, 0, ""},
      {"&&Save", "&Save", -1, 0, ""},  // a doubled mark is a literal '&'
      {"Salt && &Pepper", "Salt & Pepper", 7, 'p', ""},
      {"&A&B", "AB", 0, 'a', ""},            // only the first mark counts
      {"Trailing&", "Trailing", -1, 0, ""},  // a mark with nothing after it marks nothing
      {"&1 min", "1 min", 0, '1', ""},
      {"&Open\tCtrl+&O", "Open", 0, 'o', "Ctrl+O"},  // the right-aligned part never holds the mnemonic
      {"Tab\t", "Tab", -1, 0, ""},
      {"", "", -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const MenuLabel label = parse_menu_label(c.raw);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.underline, c.underline);
    EXPECT_EQ(label.mnemonic, c.mnemonic);
    EXPECT_EQ(label.shortcut, c.shortcut);
  }
}

TEST(MenuLabelTest, KeysMatchMnemonicsWhateverTheCase) {
  EXPECT_TRUE(key_matches_mnemonic('X', 'x'));
  EXPECT_TRUE(key_matches_mnemonic('1', '1'));
  EXPECT_FALSE(key_matches_mnemonic('X', 'e'));
  EXPECT_FALSE(key_matches_mnemonic('A', 0)) << "an item without a mark has no mnemonic";
  EXPECT_FALSE(key_matches_mnemonic(0x0D, '\r')) << "only letters and digits pick items";
}

}  // namespace
}  // namespace brixel::user
