// The compiled tables as the game sees them through the registry: the menu bar, the dialogs, the lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/resources.h"
#include "shell/resource.h"

namespace brixel::resources {
namespace {

// Every command item under its path of pop-up texts, joined by " > ".
void collect(std::span<const MenuItem> items, const std::string& path, std::map<std::string, int>& commands) {
  for (const MenuItem& item : items) {
    if (item.is_separator()) {
      continue;
    }
    // A top-level item starts the path with its own text, and a deeper item appends to its
    // parent's. "Level" under "Speed Game Settings" under "&Options" gives "&Options > Speed Game
    // Settings > Level", and the items below it add " > 1" and so on.
    const std::string here = path.empty() ? std::string(item.text) : path + " > " + std::string(item.text);
    if (item.is_popup()) {
      // A pop-up carries no command of its own, so its identifier must be zero; its children are
      // then collected under the longer path.
      EXPECT_EQ(item.id, 0) << here;
      collect(item.children, here, commands);
    } else {
      EXPECT_TRUE(item.children.empty()) << here;
      // emplace keeps an existing key and reports false, so two commands with the same full path
      // fail here instead of one hiding the other.
      EXPECT_TRUE(commands.emplace(here, item.id).second) << "two items at " << here;
    }
  }
}

// Separators keep their empty text here, so the expected lists below show where each separator
// falls.
std::vector<std::string> texts(std::span<const MenuItem> items) {
  std::vector<std::string> result;
  for (const MenuItem& item : items) {
    result.emplace_back(item.text);
  }
  return result;
}

TEST(GameResources, MenuIsFoundByNameWhateverItsCase) {
  const Menu* menu = find_menu("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->id.name, "MENU");
  // Each spelling must return the very same pointer, not just an equal menu, so every lookup
  // reaches one table.
  EXPECT_EQ(find_menu("MENU"), menu);
  EXPECT_EQ(find_menu("mEnU"), menu);
  // Only whole names match: a prefix, a longer name and the empty name all find nothing.
  EXPECT_EQ(find_menu("Men"), nullptr);
  EXPECT_EQ(find_menu("Menus"), nullptr);
  EXPECT_EQ(find_menu(""), nullptr);
  EXPECT_EQ(menu->language, 1033);
}

TEST(GameResources, EveryCommandSitsUnderItsPopupWithItsTextAndIdentifier) {
  const Menu* menu = find_menu("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(texts(menu->items), (std::vector<std::string>{"&Options", "&About"}));
  // The size is asserted after the text comparison so the test stops before items[0] is read from
  // a shorter list.
  ASSERT_EQ(menu->items.size(), 2u);
  EXPECT_EQ(texts(menu->items[0].children),
            (std::vector<std::string>{"Start &Normal Game\tF2", "Start &Speed Game", "", "&Undo\tCtrl+Z",
                                      "&Redo\tCtrl+Y", "", "Speed Game Settings", "View Highscores",
                                      "Graphic Selection", "Sound", "Spo&ken Play", "E&xit\tCtrl+Q"}));

  std::map<std::string, int> commands;
  // The map is compared whole, so an extra, missing, renamed or renumbered command fails;
  // separators contribute nothing.
  collect(menu->items, "", commands);
  const std::map<std::string, int> expected = {
      {"&Options > Start &Normal Game\tF2", 40009},
      {"&Options > Start &Speed Game", 40001},
      {"&Options > &Undo\tCtrl+Z", 40023},
      {"&Options > &Redo\tCtrl+Y", 40024},
      {"&Options > Speed Game Settings > Level > 1", 40016},
      {"&Options > Speed Game Settings > Level > 2", 40017},
      {"&Options > Speed Game Settings > Level > 3", 40018},
      {"&Options > Speed Game Settings > Level > 4", 40019},
      {"&Options > Speed Game Settings > Level > 5", 40020},
      {"&Options > Speed Game Settings > Level > 6", 40021},
      {"&Options > Speed Game Settings > Time > 1 min", 40012},
      {"&Options > Speed Game Settings > Time > 2 min", 40013},
      {"&Options > Speed Game Settings > Time > 5 min", 40014},
      {"&Options > Speed Game Settings > Time > 10 min", 40015},
      {"&Options > View Highscores", 40005},
      {"&Options > Graphic Selection > Colored Spheres", 40010},
      {"&Options > Graphic Selection > Apple Logos", 40011},
      {"&Options > Graphic Selection > Original Brixel Graphics", 40022},
      {"&Options > Sound > On", 40008},
      {"&Options > Spo&ken Play", 40050},
      {"&Options > Sound > Off", 40007},
      {"&Options > E&xit\tCtrl+Q", 40002},
      {"&About > About Brixel\tF1", 40004},
  };
  EXPECT_EQ(commands, expected);

  // The identifiers header the game's code uses says the same.
  EXPECT_EQ(commands.at("&Options > Start &Normal Game\tF2"), IDM_START_NORMAL_GAME);
  EXPECT_EQ(commands.at("&Options > E&xit\tCtrl+Q"), IDM_EXIT);
  EXPECT_EQ(commands.at("&Options > Graphic Selection > Original Brixel Graphics"), IDM_TILESET_ORIGINAL);
  EXPECT_EQ(commands.at("&Options > Speed Game Settings > Time > 10 min"), IDM_SPEED_TIME_10_MIN);
}

// How a menu names a shortcut after the tab: "Ctrl+Shift+Z", "F2".
std::string key_text(const Accelerator& entry) {
  std::string text;
  // Modifiers are added in the fixed order Ctrl, Shift, Alt, the order the menu texts use, as in
  // "Ctrl+Shift+Z".
  if ((entry.flags & kAccelControl) != 0) {
    text += "Ctrl+";
  }
  if ((entry.flags & kAccelShift) != 0) {
    text += "Shift+";
  }
  if ((entry.flags & kAccelAlt) != 0) {
    text += "Alt+";
  }
  // Virtual-key codes 0x70 to 0x7B are the function keys F1 to F12: key 0x71 gives 0x71 - 0x70 + 1
  // = 2, so "F2".
  if (entry.key >= 0x70 && entry.key <= 0x7B) {
    return text + "F" + std::to_string(entry.key - 0x70 + 1);
  }
  // Any other key is written as its character, so the letter Q with the control flag gives
  // "Ctrl+Q"; letter keys have virtual codes equal to their capital letters.
  return text + static_cast<char>(entry.key);
}

// Each shortcut gives a command of the menu, and each key a menu item names after its tab is in the table
// for that item's command: the menu never shows a key that does nothing.
TEST(GameResources, ShortcutsAndTheKeysTheMenuShowsAgree) {
  const AcceleratorTable* table = find_accelerators("shortcuts");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(find_accelerators("SHORTCUTS"), table);
  EXPECT_EQ(find_accelerators("Shortcut"), nullptr);
  std::map<std::string, int> commands;
  collect(find_menu("Menu")->items, "", commands);
  std::map<int, std::vector<std::string>> keys_of_command;
  for (const Accelerator& entry : table->entries) {
    EXPECT_NE(entry.flags & kAccelVirtKey, 0) << "virtual keys only, so Shift and Ctrl count";
    // A command may have several keys. They are kept in table order, which the comparison for Redo
    // at the end depends on.
    keys_of_command[entry.id].push_back(key_text(entry));
  }
  std::map<int, std::string> shown;
  for (const auto& [path, id] : commands) {
    // The shown key is whatever follows the last tab of the full path, so "&Options >
    // E&xit\tCtrl+Q" gives "Ctrl+Q". A path without a tab shows no key.
    const std::size_t tab = path.rfind('\t');
    if (tab != std::string::npos) {
      shown[id] = path.substr(tab + 1);
    }
  }
  // Every command with a shortcut must show one of its keys in the menu. Redo shows "Ctrl+Y" and
  // also has "Ctrl+Shift+Z", which passes because only membership is checked.
  for (const auto& [id, keys] : keys_of_command) {
    ASSERT_TRUE(shown.contains(id)) << "command " << id << " has a shortcut but no menu item shows it";
    EXPECT_NE(std::find(keys.begin(), keys.end(), shown[id]), keys.end())
        << "command " << id << " shows " << shown[id];
  }
  // Conversely, a key the menu shows with no table entry behind it fails.
  for (const auto& [id, key] : shown) {
    EXPECT_TRUE(keys_of_command.contains(id))
        << "the menu shows " << key << " for " << id << " but no key gives it";
  }
  EXPECT_EQ(keys_of_command[IDM_START_NORMAL_GAME], (std::vector<std::string>{"F2"}));
  EXPECT_EQ(keys_of_command[IDM_ABOUT], (std::vector<std::string>{"F1"}));
  EXPECT_EQ(keys_of_command[IDM_EXIT], (std::vector<std::string>{"Ctrl+Q"}));
  EXPECT_EQ(keys_of_command[IDM_UNDO], (std::vector<std::string>{"Ctrl+Z"}));
  // The vectors compare in order, so Ctrl+Y must come before Ctrl+Shift+Z in the table.
  EXPECT_EQ(keys_of_command[IDM_REDO], (std::vector<std::string>{"Ctrl+Y", "Ctrl+Shift+Z"}));
}

// Separators are plain lines (the two around Undo and Redo); no item starts checked or greyed.
TEST(GameResources, NoItemIsCheckedOrGreyed) {
  // An explicit stack replaces recursion; the order of visits doesn't matter because each item is
  // checked on its own.
  std::vector<const MenuItem*> pending;
  for (const MenuItem& item : find_menu("Menu")->items) {
    pending.push_back(&item);
  }
  while (!pending.empty()) {
    const MenuItem* item = pending.back();
    pending.pop_back();
    // Once the pop-up and separator bits are cleared, nothing may remain, so any other state bit
    // on an item at any depth fails.
    EXPECT_EQ(item->flags & ~kMenuPopup & ~kMenuSeparator, 0) << item->text;
    // Reads the byte just past the view's end: each text must be stored with a terminating NUL, so
    // its data() can be handed on as a C string.
    EXPECT_EQ(item->text.data()[item->text.size()], '\0') << item->text;
    for (const MenuItem& child : item->children) {
      pending.push_back(&child);
    }
  }
}

TEST(GameResources, AboutDialogReadsBack) {
  const DialogTemplate* about = find_dialog(IDD_ABOUT);
  ASSERT_NE(about, nullptr);
  // The "#" form looks the dialog up by number and must land on the same template as IDD_ABOUT.
  EXPECT_EQ(find_dialog("#103"), about);
  EXPECT_EQ(about->caption, "About Brixel");
  EXPECT_EQ(about->font_face, "MS Sans Serif");
  EXPECT_EQ(about->font_size, 8);
  EXPECT_EQ(about->language, 1033);
  // Modal frame, pop-up, caption, system menu, and the font the template names.
  EXPECT_EQ(about->style, 0x80u | 0x80000000u | 0x00C00000u | 0x00080000u | 0x40u);
  ASSERT_EQ(about->controls.size(), 4u);
  // The first two controls are the descriptive paragraphs, both with identifier -1, unlike the
  // version field below, which has its own.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(about->controls[i].class_name, "STATIC");
    EXPECT_EQ(about->controls[i].id, -1);
    EXPECT_GT(about->controls[i].text.size(), 40u) << "a paragraph about the game";
  }
  // Empty in the template: the game writes its version there.
  EXPECT_EQ(about->controls[2].class_name, "STATIC");
  EXPECT_EQ(about->controls[2].id, 1004);
  EXPECT_EQ(about->controls[2].text, "");
  const DialogControl& close = about->controls[3];
  EXPECT_EQ(close.class_name, "BUTTON");
  EXPECT_EQ(close.text, "Close Window");
  EXPECT_EQ(close.id, 1001);
  EXPECT_EQ(close.style & 0xF, 1u) << "the default push button";
}

TEST(GameResources, HighscoresDialogReadsBack) {
  const DialogTemplate* table = find_dialog(106);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->caption, "Highscores");
  EXPECT_EQ(table->font_face, "MS Sans Serif");
  EXPECT_EQ(table->font_size, 8);
  // Finds controls by text rather than position. On a miss it records a failure and returns null,
  // which the ASSERT after each call turns into a stop.
  const auto with_text = [&](std::string_view text) -> const DialogControl* {
    for (const DialogControl& control : table->controls) {
      if (control.text == text) {
        return &control;
      }
    }
    ADD_FAILURE() << "no control reads " << text;
    return nullptr;
  };
  const DialogControl* frame = with_text("Normal Game");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->class_name, "BUTTON");
  EXPECT_EQ(frame->style & 0xF, 7u) << "a group box";
  // The column headings, left to right on one line inside the frame.
  const DialogControl* previous = nullptr;
  for (const char* heading : {"Rank", "Name", "Ending Level", "Score", "Date"}) {
    const DialogControl* control = with_text(heading);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->class_name, "STATIC");
    if (previous != nullptr) {
      EXPECT_EQ(control->y, previous->y) << heading;
      // Each heading must start at or right of the previous one's right edge: a heading at x 10
      // with width 20 forces the next to x 30 or more.
      EXPECT_GE(control->x, previous->x + previous->width) << heading;
    }
    previous = control;
  }
  // Each rank inside the frame, below the headings and the rank before.
  for (int rank = 1; rank <= 10; ++rank) {
    const DialogControl* label = with_text(std::to_string(rank));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->class_name, "STATIC");
    // previous is still the "Date" heading when rank 1 is checked, so the first rank must lie
    // below the headings and each later rank below the one before it.
    EXPECT_GT(label->y, previous->y) << rank;
    // The label's bottom edge, y + height, may not pass the group box's bottom edge.
    EXPECT_LE(label->y + label->height, frame->y + frame->height) << rank;
    previous = label;
  }
  // back() takes OK to be the last control of the template.
  const DialogControl& ok = table->controls.back();
  EXPECT_EQ(ok.text, "OK");
  EXPECT_EQ(ok.id, 1);  // IDOK
  EXPECT_EQ(ok.style & 0xF, 1u) << "the default push button";
  // A number with no compiled dialog finds nothing.
  EXPECT_EQ(find_dialog(104), nullptr);
}

// Scripts registered later take precedence, and leave when their registration ends.
TEST(Registry, LaterRegistrationsShadowEarlierOnesUntilTheyEnd) {
  // Static storage outlives the registration and gives fixed addresses to compare the lookups'
  // results against.
  static constexpr MenuItem kItems[] = {{.text = "X", .id = 5, .flags = 0, .children = {}}};
  // One menu shares the game's name "MENU"; the other has an empty name and is reached only by
  // number 40.
  static constexpr Menu kMenus[] = {{.id = {.name = "MENU", .number = 0}, .language = 1033, .items = kItems},
                                    {.id = {.name = "", .number = 40}, .language = 1033, .items = kItems}};
  static constexpr ResourceSet kSet = {.source = "test", .menus = kMenus, .dialogs = {}};
  const Menu* game_menu = find_menu("menu");
  ASSERT_NE(game_menu, nullptr);
  {
    // The registration lasts to the end of this block, and while it lives the test set is searched
    // first.
    const Registration registration(kSet);
    EXPECT_EQ(find_menu("Menu"), &kMenus[0]);
    EXPECT_EQ(find_menu(40), &kMenus[1]);
    EXPECT_EQ(find_menu("#40"), &kMenus[1]);
    // Leading zeros after "#" still read as 40, while "#4x", with a non-digit, is no number and
    // finds nothing.
    EXPECT_EQ(find_menu("#040"), &kMenus[1]);
    EXPECT_EQ(find_menu("#4x"), nullptr);
    EXPECT_EQ(find_menu("#70000"), nullptr);
    EXPECT_NE(find_dialog(IDD_ABOUT), nullptr);  // the game's dialogs are still reached past the new set
  }
  // Once the registration is destroyed, the game's menu is found again and number 40 is gone.
  EXPECT_EQ(find_menu("Menu"), game_menu);
  EXPECT_EQ(find_menu(40), nullptr);
}

// Texts that a careless emitter would mangle, compiled from oddities.rc at build time.
TEST(EmittedTables, AwkwardTextsAndRareFormsSurviveByteForByte) {
  const Menu* menu = find_menu("Oddities");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->language, 0);
  ASSERT_EQ(menu->items.size(), 2u);
  const MenuItem& popup = menu->items[0];
  EXPECT_EQ(popup.text, "Quote \"and\" \"doubled\"");
  ASSERT_EQ(popup.children.size(), 4u);
  EXPECT_EQ(popup.children[0].text, "Back\\slash\tTab");
  EXPECT_EQ(popup.children[0].flags, kMenuChecked);
  EXPECT_TRUE(popup.children[1].is_separator());
  // The \? escapes keep the literal from forming trigraphs: the text is three pairs of question
  // marks followed by "=", "/" and "'".
  EXPECT_EQ(popup.children[2].text, "?\?=?\?/?\?'");
  EXPECT_EQ(popup.children[2].flags, kMenuGrayed | kMenuInactive);
  // Bytes above 0x7F must come back unchanged. The literal is split after \x81 because a hex
  // escape would otherwise swallow the following "1".
  EXPECT_EQ(popup.children[3].text,
            "\xE9t\xE9 \x81"
            "1");
  EXPECT_EQ(popup.children[3].id, 65535);
  EXPECT_EQ(menu->items[1].id, 65534);
  EXPECT_EQ(menu->items[1].flags, kMenuHelp);

  const DialogTemplate* settings = find_dialog("settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->extended);
  // Negative coordinates survive the round trip.
  EXPECT_EQ(settings->x, -10);
  EXPECT_EQ(settings->y, -20);
  EXPECT_EQ(settings->help_id, 77u);
  EXPECT_EQ(settings->caption, "");
  EXPECT_EQ(settings->style, 0x80000000u | 0x00C00000u | 0x40u);
  EXPECT_EQ(settings->ex_style, 0x80u);
  EXPECT_EQ(settings->font_face, "Segoe UI");
  EXPECT_EQ(settings->font_weight, 700);
  EXPECT_TRUE(settings->font_italic);
  EXPECT_EQ(settings->font_charset, 1);
  ASSERT_EQ(settings->controls.size(), 2u);
  EXPECT_EQ(settings->controls[0].class_name, "Custom_Class");
  EXPECT_EQ(settings->controls[0].id, 70000);
  EXPECT_EQ(settings->controls[0].style, 0x50010000u);
  EXPECT_EQ(settings->controls[0].ex_style, 0x00020000u);
  EXPECT_EQ(settings->controls[1].text, "\x80\xFF");
  EXPECT_EQ(settings->controls[1].id, -2);
  EXPECT_EQ(settings->controls[1].x, -5);

  // A dialog with no controls and no font still compiles, and its width of 3 is kept.
  const DialogTemplate* empty = find_dialog(42);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->controls.empty());
  EXPECT_TRUE(empty->font_face.empty());
  EXPECT_EQ(empty->width, 3);
}

}  // namespace
}  // namespace brixel::resources
