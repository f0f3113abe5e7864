// Dialogs from the game's templates: layout read back as pixels at 1x and 2x, the dialog keyboard, edit
// boxes, and bad templates and calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/sdl/clipboard.h"
#include "platform/user/widget_paint.h"
#include "platform/user/window.h"
#include "platform/winapi.h"
#include "shell/resource.h"
#include "testing/input/test_input.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

constexpr UINT kShown = WM_USER + 1;

// What a test does to a running dialog, and what the dialog procedure saw at its end.
struct Script {
  std::function<void(HWND)> init;   // inside WM_INITDIALOG
  std::function<void(HWND)> shown;  // once the dialog is on the screen (a message posted from WM_INITDIALOG)
  INT_PTR init_answer = TRUE;
  // At the command that ended it:
  int focus_id = 0;
  std::string edit_text;
  DWORD selection_start = 0;
  DWORD selection_end = 0;
  std::vector<std::string> log;  // messages seen, in order
};
Script* script = nullptr;

INT_PTR CALLBACK test_dialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      script->log.push_back("init lParam=" + std::to_string(lParam));
      if (script->init) {
        script->init(dialog);
      }
      PostMessageA(dialog, kShown, 0, 0);
      return script->init_answer;
    case kShown:
      if (script->shown) {
        script->shown(dialog);
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      script->log.push_back("command " + std::to_string(id) + " code " + std::to_string(HIWORD(wParam)));
      // Every push button of these dialogs ends them with its identifier.
      if (HIWORD(wParam) == BN_CLICKED) {
        script->focus_id = GetDlgCtrlID(GetFocus());
        char text[256] = {};
        GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, sizeof text);
        script->edit_text = text;
        SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_GETSEL,
                            reinterpret_cast<WPARAM>(&script->selection_start),
                            reinterpret_cast<LPARAM>(&script->selection_end));
        EndDialog(dialog, id);
      }
      return TRUE;
    }
    case WM_CLOSE:
      script->log.push_back("close");
      return FALSE;
    case WM_NEXTDLGCTL:
      script->log.push_back("nextdlgctl " + std::to_string(wParam));
      return FALSE;
    case DM_GETDEFID:
      script->log.push_back("getdefid");
      return FALSE;
    default:
      return FALSE;
  }
}

// A key as a person presses it: a virtual key with modifiers, or typed text.
struct Key {
  unsigned vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  const char* text = nullptr;
};
Key key(unsigned vk) {
  return Key{vk};
}
Key shifted(unsigned vk) {
  return Key{vk, true};
}
Key with_ctrl(unsigned vk) {
  return Key{vk, false, true};
}
Key with_alt(unsigned vk) {
  return Key{vk, false, false, true};
}
Key typed(const char* text) {
  return Key{0, false, false, false, text};
}

void press(HWND owner, const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    if (k.text != nullptr) {
      sdl::inject_text(owner, k.text);
    } else if (k.alt) {
      sdl::inject_key(owner, k.vk, true);
    } else {
      sdl::inject_key_with(owner, k.vk, k.shift, k.ctrl);
    }
  }
}

class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    script = &script_;
  }
  void TearDown() override {
    script = nullptr;
    WindowTest::TearDown();
  }

  INT_PTR run(int template_id, LPARAM param = 0) {
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(template_id)), window_, test_dialog,
                           param);
  }

  Script script_;
};

// Where a control lies in the owner window's pixels, and in its dialog's client area.
RECT window_rect(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return r;
}
RECT client_rect_in_dialog(HWND dialog, HWND control) {
  RECT r = window_rect(control);
  POINT top_left{r.left, r.top};
  POINT bottom_right{r.right, r.bottom};
  ScreenToClient(dialog, &top_left);
  ScreenToClient(dialog, &bottom_right);
  return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

bool is_dark(std::uint32_t px) {
  return ((px >> 16) & 0xFF) < 0x80 && ((px >> 8) & 0xFF) < 0x80 && (px & 0xFF) < 0x80;
}

TEST_F(DialogTest, TemplatesLayOutInDialogUnitsOfTheirFont) {
  create_shown_window();
  struct Case {
    int template_id;
    RECT client;  // MapDialogRect of the template's size
    struct Item {
      int id;
      RECT rect;  // in the dialog's client area
    };
    std::vector<Item> items;  // controls with an identifier of their own
    int default_id;
    std::vector<int> order;  // every control's identifier, as GetWindow walks them
  } cases[] = {
      // Base units 6 x 13: x * 6 / 4, y * 13 / 8, each rounded; a control's size is mapped apart from its
      // place.
      // IDC_STATIC is 65535: a DIALOG template keeps 16 bits of an identifier.
      {IDD_ABOUT,
       {0, 0, 330, 221},
       {{IDC_ABOUT_VERSION, {15, 163, 315, 179}}, {IDC_ABOUT_CLOSE, {128, 185, 203, 208}}},
       IDC_ABOUT_CLOSE,
       {65535, 65535, IDC_ABOUT_VERSION, IDC_ABOUT_CLOSE}},
      {IDD_HIGHSCORES,
       {0, 0, 660, 358},
       {{IDC_HS_NORMAL, {11, 11, 101, 34}},
        {IDC_HS_TABLE, {11, 44, 650, 288}},
        {IDC_HS_NAME + 9, {69, 262, 264, 275}},
        {IDC_HS_MARK + 9, {513, 262, 639, 275}},
        {IDOK, {293, 323, 368, 346}}},
       IDOK,
       [] {
         // The five tables' buttons, the frame, the headings, a rank and its five cells per row, the note.
         std::vector<int> order = {IDC_HS_NORMAL,        IDC_HS_SPEED_1, IDC_HS_SPEED_2, IDC_HS_SPEED_5,
                                   IDC_HS_SPEED_10,      IDC_HS_TABLE,   65535,          65535,
                                   IDC_HS_LEVEL_HEADING, 65535,          65535};
         for (int row = 0; row < 10; ++row) {
           order.insert(order.end(), {65535, IDC_HS_NAME + row, IDC_HS_LEVEL + row, IDC_HS_SCORE + row,
                                      IDC_HS_DATE + row, IDC_HS_MARK + row});
         }
         order.insert(order.end(), {IDC_HS_NOTE, IDOK});
         return order;
       }()},
      {IDD_NAME_ENTRY,
       {0, 0, 279, 101},
       {{IDC_NAME_PROMPT, {11, 11, 269, 24}},
        {IDC_NAME_EDIT, {11, 31, 269, 54}},
        {IDOK, {113, 67, 188, 90}},
        {IDCANCEL, {194, 67, 269, 90}}},
       IDOK,
       {IDC_NAME_PROMPT, IDC_NAME_EDIT, IDOK, IDCANCEL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_id);
    const int id = c.template_id;
    script_.shown = [&, id](HWND dialog) {
      RECT client{0, 0, 0, 0};
      const auto* tmpl = resources::find_dialog(static_cast<std::uint16_t>(id));
      client.right = tmpl->width;
      client.bottom = tmpl->height;
      ASSERT_TRUE(MapDialogRect(dialog, &client));
      EXPECT_EQ(client.right, c.client.right);
      EXPECT_EQ(client.bottom, c.client.bottom);
      for (const auto& item : c.items) {
        const RECT r = client_rect_in_dialog(dialog, GetDlgItem(dialog, item.id));
        EXPECT_EQ(r.left, item.rect.left) << item.id;
        EXPECT_EQ(r.top, item.rect.top) << item.id;
        EXPECT_EQ(r.right, item.rect.right) << item.id;
        EXPECT_EQ(r.bottom, item.rect.bottom) << item.id;
      }
      std::vector<int> order;
      for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
           control = GetWindow(control, GW_HWNDNEXT)) {
        order.push_back(GetDlgCtrlID(control));
      }
      EXPECT_EQ(order, c.order);
      const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
      EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(def)), DC_HASDEFID);
      EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(def)), c.default_id);
      // The default button wears a dark outline, read back from the window's pixels (with the focus on it:
      // a focused push button would take the look).
      SetFocus(GetDlgItem(dialog, c.default_id));
      const user::WindowPixels pixels = user::window_pixels(window_);
      const RECT button = window_rect(GetDlgItem(dialog, c.default_id));
      EXPECT_EQ(pixels.at(button.left, button.top), user::kDarkShadow);
      EXPECT_EQ(pixels.at(button.right - 1, button.bottom - 1), user::kDarkShadow);
      EXPECT_EQ(pixels.at(button.left + 1, button.top + 1), user::kHighlight);
      EndDialog(dialog, 7);
    };
    EXPECT_EQ(run(id), 7);
  }
}

// The start of each run of ink on a row band of the window, runs apart by more than `gap` pixels.
std::vector<int> ink_runs(const user::WindowPixels& p, int left, int right, int top, int bottom, int gap) {
  std::vector<int> starts;
  int last = -1000;
  for (int x = left; x < right; ++x) {
    bool ink = false;
    for (int y = top; y < bottom && !ink; ++y) {
      ink = is_dark(p.at(x, y));
    }
    if (ink) {
      if (x - last > gap) {
        starts.push_back(x);
      }
      last = x;
    }
  }
  return starts;
}

// A heading of columns set with tabs, where the high-score table once had it, and an OK button.
constexpr resources::DialogControl kTabbedHeading[] = {
    {"STATIC", "Rank\tName\t\tEnding Level\t\tScore", -1, 0x50020000, 0, 14, 20, 232, 8},
    {"BUTTON", "OK", IDOK, 0x50010001, 0, 105, 174, 50, 14},
};
constexpr resources::DialogTemplate kTabbedDialogs[] = {
    {{"", 910},
     1033,
     false,
     0x80C800C0,
     0,
     0,
     0,
     0,
     260,
     196,
     "Tabs",
     "MS Sans Serif",
     8,
     0,
     false,
     0,
     kTabbedHeading},
};
constexpr resources::ResourceSet kTabbedSet{"tabs.rc", {}, kTabbedDialogs};

TEST_F(DialogTest, TabbedHeadingColumnsStandOnTabStopsAtEveryScale) {
  resources::Registration tabbed(kTabbedSet);
  // A window without a menu bar, small enough to be shown twice as large on the test driver's 1024 x 768.
  WNDCLASSA plain{};
  plain.lpfnWndProc = DefWindowProcA;
  plain.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  plain.lpszClassName = "DialogScaleTest";
  RegisterClassA(&plain);
  for (const char* scale : {"1", "2"}) {
    SCOPED_TRACE(scale);
    setenv("BRIXEL_SCALE", scale, 1);
    const HWND owner = CreateWindowExA(0, "DialogScaleTest", "scale", WS_OVERLAPPEDWINDOW, 0, 0, 520, 400,
                                       nullptr, nullptr, nullptr, nullptr);
    unsetenv("BRIXEL_SCALE");
    ASSERT_NE(owner, nullptr);
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    script_.shown = [&](HWND dialog) {
      // The heading: "Rank\tName\t\tEnding Level\t\tScore" at dialog units (14, 20).
      POINT origin{21, 33};  // 14 * 6 / 4 and 20 * 13 / 8, rounded
      ClientToScreen(dialog, &origin);
      const RECT header{origin.x, origin.y, origin.x + 348, origin.y + 13};
      const user::WindowPixels p = user::window_pixels(owner);
      const std::vector<int> columns = ink_runs(p, header.left, header.right, header.top, header.bottom, 12);
      ASSERT_EQ(columns.size(), 4u);
      const int stops[] = {0, 48, 144, 288};  // every 48 px; "Name" and "Ending Level" each skip one stop
      for (int i = 0; i < 4; ++i) {
        EXPECT_GE(columns[i] - header.left, stops[i]) << i;
        EXPECT_LE(columns[i] - header.left, stops[i] + 2) << i;
      }
      // What reaches the screen: each pixel a sharp block of the scale's size, nothing smoothed.
      MSG m;
      PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // presents what was drawn
      const int factor = std::atoi(scale);
      const sdl::ScreenPixels screen = sdl::screen_pixels(owner);
      ASSERT_EQ(screen.width, p.width * factor);
      RECT box{};
      GetWindowRect(dialog, &box);
      for (int y = box.top; y < box.bottom; y += 3) {
        for (int x = box.left; x < box.right; ++x) {
          for (int d = 0; d < factor * factor; ++d) {
            ASSERT_EQ(screen.at(x * factor + d % factor, y * factor + d / factor), p.at(x, y))
                << x << "," << y;
          }
        }
      }
      EndDialog(dialog, IDOK);
    };
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(910), owner, test_dialog, 0), IDOK);
    DestroyWindow(owner);
  }
}

TEST_F(DialogTest, KeyboardMovesTheFocusAndPressesButtons) {
  create_shown_window();
  const struct Case {
    const char* what;
    std::vector<Key> keys;
    INT_PTR result;
    int focus;  // at the end
  } cases[] = {
      {"Enter presses the default button from the edit box", {key(VK_RETURN)}, IDOK, IDC_NAME_EDIT},
      {"Esc cancels", {key(VK_ESCAPE)}, IDCANCEL, IDC_NAME_EDIT},
      {"Tab goes to OK", {key(VK_TAB), key(VK_ESCAPE)}, IDCANCEL, IDOK},
      {"Tab, Tab goes to Cancel, Enter presses it",
       {key(VK_TAB), key(VK_TAB), key(VK_RETURN)},
       IDCANCEL,
       IDCANCEL},
      {"Tab wraps round", {key(VK_TAB), key(VK_TAB), key(VK_TAB), key(VK_ESCAPE)}, IDCANCEL, IDC_NAME_EDIT},
      {"Shift+Tab goes back", {shifted(VK_TAB), key(VK_ESCAPE)}, IDCANCEL, IDCANCEL},
      {"Space presses the focused button", {key(VK_TAB), key(VK_SPACE)}, IDOK, IDOK},
      {"Alt+N sends the focus to the edit box after the label",
       {key(VK_TAB), with_alt('N'), key(VK_ESCAPE)},
       IDCANCEL,
       IDC_NAME_EDIT},
      {"a plain N on a button is the mnemonic too",
       {key(VK_TAB), typed("n"), key(VK_ESCAPE)},
       IDCANCEL,
       IDC_NAME_EDIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script_ = Script{};
    script_.shown = [&](HWND) { press(window_, c.keys); };
    EXPECT_EQ(run(IDD_NAME_ENTRY), c.result);
    EXPECT_EQ(script_.focus_id, c.focus);
  }
}

// What the dialog procedure is told, as Windows tells it: the edit box's EN_SETFOCUS and EN_KILLFOCUS (the
// last when the dialog ends), EN_UPDATE before each EN_CHANGE, EN_MAXTEXT for a character past the limit
// (still followed by both), Tab and Shift+Tab as WM_NEXTDLGCTL, and DM_GETDEFID only when Enter needs it.
TEST_F(DialogTest, ProcedureIsToldWhatWindowsTellsIt) {
  create_shown_window();
  const std::string set_focus = "command 1003 code 256";
  const std::string kill_focus = "command 1003 code 512";
  const std::string update = "command 1003 code 1024";
  const std::string change = "command 1003 code 768";
  const std::string max_text = "command 1003 code 1281";
  const std::string cancel = "command 2 code 0";
  const struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<std::string> log;  // after WM_INITDIALOG
  } cases[] = {
      {"Esc", {key(VK_ESCAPE)}, {set_focus, cancel, kill_focus}},
      {"Enter", {key(VK_RETURN)}, {set_focus, "getdefid", "command 1 code 0", kill_focus}},
      {"Tab and Shift+Tab",
       {key(VK_TAB), shifted(VK_TAB), key(VK_ESCAPE)},
       {set_focus, "nextdlgctl 0", kill_focus, "nextdlgctl 1", set_focus, cancel, kill_focus}},
      {"typing up to the limit of 2 and past it",
       {typed("ab"), typed("c"), key(VK_ESCAPE)},
       {set_focus, update, change, update, change, max_text, update, change, cancel, kill_focus}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script_ = Script{};
    script_.init = [](HWND dialog) { SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_LIMITTEXT, 2, 0); };
    script_.shown = [&](HWND) { press(window_, c.keys); };
    run(IDD_NAME_ENTRY);
    ASSERT_FALSE(script_.log.empty());
    EXPECT_EQ(std::vector<std::string>(script_.log.begin() + 1, script_.log.end()), c.log);
  }
}

TEST_F(DialogTest, EditBoxEditsAsTyped) {
  create_shown_window();
  const struct Case {
    const char* what;
    const char* start;  // set before the keys, all selected as Tab would leave it
    std::vector<Key> keys;
    const char* text;
    DWORD selection_start, selection_end;
    std::size_t limit = 0;
    const char* clipboard = nullptr;
  } cases[] = {
      {"typing", "", {typed("abc")}, "abc", 3, 3},
      {"typing replaces the selected default", "Player", {typed("Zoë")}, "Zoë", 3, 3},
      {"Backspace after moving left",
       "",
       {typed("abc"), key(VK_LEFT), key(VK_LEFT), key(VK_BACK)},
       "bc",
       0,
       0},
      {"Delete at Home", "", {typed("abc"), key(VK_HOME), key(VK_DELETE)}, "bc", 0, 0},
      {"Shift+Left selects, typing replaces",
       "",
       {typed("abc"), shifted(VK_LEFT), shifted(VK_LEFT), typed("X")},
       "aX",
       2,
       2},
      {"Shift+Home selects back to the start",
       "",
       {typed("abc"), key(VK_LEFT), shifted(VK_HOME)},
       "abc",
       0,
       2},
      {"End after Home", "", {typed("abc"), key(VK_HOME), key(VK_END), typed("d")}, "abcd", 4, 4},
      {"non-Latin characters step as one", "", {typed("日本"), key(VK_LEFT), key(VK_BACK)}, "本", 0, 0},
      {"accented text, Backspace takes one character", "", {typed("héé"), key(VK_BACK)}, "hé", 2, 2},
      {"the limit stops typing", "", {typed("abcdef")}, "abc", 3, 3, 3},
      {"the limit does not cut set text", "abcdef", {key(VK_END), typed("g")}, "abcdef", 6, 6, 3},
      {"Ctrl+V pastes the first line",
       "",
       {typed("<"), with_ctrl('V'), typed(">")},
       "<paste>",
       7,
       7,
       0,
       "paste\nsecond line"},
      {"paste is cut at the limit", "", {with_ctrl('V')}, "12345", 5, 5, 5, "1234567890"},
      {"the limit counts characters, not bytes", "", {typed("日本語中")}, "日本語", 3, 3, 3},
      {"a paste is cut between characters", "", {typed("é"), with_ctrl('V')}, "éЖ日", 3, 3, 3, "Ж日本"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script_ = Script{};
    script_.init = [&](HWND dialog) {
      SetDlgItemTextA(dialog, IDC_NAME_EDIT, c.start);
      if (c.limit != 0) {
        SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_LIMITTEXT, c.limit, 0);
      }
    };
    if (c.clipboard != nullptr) {
      sdl::set_clipboard_text(c.clipboard);
    }
    script_.shown = [&](HWND) {
      press(window_, c.keys);
      press(window_, {key(VK_RETURN)});
    };
    EXPECT_EQ(run(IDD_NAME_ENTRY), IDOK);
    EXPECT_EQ(script_.edit_text, c.text);
    EXPECT_EQ(script_.selection_start, c.selection_start);
    EXPECT_EQ(script_.selection_end, c.selection_end);
  }
}

TEST_F(DialogTest, MouseSelectsTextAndClicksButtons) {
  create_shown_window();
  script_.init = [](HWND dialog) { SetDlgItemTextA(dialog, IDC_NAME_EDIT, "Someone"); };
  script_.shown = [&](HWND dialog) {
    RECT edit = window_rect(GetDlgItem(dialog, IDC_NAME_EDIT));
    RECT cancel = window_rect(GetDlgItem(dialog, IDCANCEL));
    const int menu = 20;  // window rows above the client area
    // A drag over the whole edit box selects all of its text; typing replaces it.
    sdl::inject_mouse_down(window_, edit.left + 3, edit.top + 5 - menu);
    sdl::inject_mouse_move(window_, edit.right - 3, edit.top + 5 - menu);
    sdl::inject_mouse_up(window_, edit.right - 3, edit.top + 5 - menu);
    sdl::inject_text(window_, "Me");
    // Pressed on Cancel and let go outside it: nothing. Then a real click.
    sdl::inject_mouse_down(window_, cancel.left + 5, cancel.top + 5 - menu);
    sdl::inject_mouse_up(window_, cancel.left - 40, cancel.top + 5 - menu);
    sdl::inject_click(window_, cancel.left + 5, cancel.top + 5 - menu);
  };
  EXPECT_EQ(run(IDD_NAME_ENTRY), IDCANCEL);
  EXPECT_EQ(script_.edit_text, "Me");
  EXPECT_EQ(script_.focus_id, IDCANCEL);
  EXPECT_EQ(std::count(script_.log.begin(), script_.log.end(), "command 2 code 0"), 1);
}

TEST_F(DialogTest, OwnerTakesNoInputButIsRepaintedWhileTheDialogRuns) {
  create_shown_window();
  int paints = 0;
  hook = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN || m == WM_KEYDOWN) {
      ADD_FAILURE() << "the owner got input while the dialog ran";
    }
    if (m == WM_PAINT && ++paints == 1) {
      sdl::inject_key(window_, VK_ESCAPE);  // once painted, the dialog is closed
    }
    return std::nullopt;
  };
  script_.shown = [&](HWND) {
    sdl::inject_click(window_, 5, 5);
    InvalidateRect(window_, nullptr, FALSE);
  };
  EXPECT_EQ(run(IDD_ABOUT), IDCANCEL);
  EXPECT_EQ(paints, 1);
}

// Templates no game script holds, for the bad cases.
constexpr resources::DialogControl kDuplicateAndOutside[] = {
    {"BUTTON", "&First", 5, 0x50010001, 0, 5, 5, 40, 14},
    {"BUTTON", "Second", 5, 0x50010000, 0, 5, 25, 40, 14},
    {"STATIC", "far away", 6, 0x50020000, 0, 3000, 3000, 40, 8},
    {"EDIT", "", IDC_NAME_EDIT, 0x50810080, 0, 5, 45, 80, 14},
};
constexpr resources::DialogTemplate kOddDialogs[] = {
    {{"", 900}, 1033, false, 0x80C800C0, 0, 0, 0, 0, 100, 50, "Empty", "MS Sans Serif", 8, 0, false, 0, {}},
    {{"", 901},
     1033,
     false,
     0x80C800C0,
     0,
     0,
     0,
     0,
     100,
     70,
     "Odd",
     "MS Sans Serif",
     8,
     0,
     false,
     0,
     kDuplicateAndOutside},
    {{"", 902},
     1033,
     false,
     0x80C800C0,
     0,
     0,
     0,
     0,
     30000,
     30000,
     "Huge",
     "MS Sans Serif",
     8,
     0,
     false,
     0,
     {}},
};
constexpr resources::ResourceSet kOddSet{"odd.rc", {}, kOddDialogs};

TEST_F(DialogTest, BadTemplatesAndCallsHaveDefinedResults) {
  resources::Registration odd(kOddSet);
  create_shown_window();

  // No controls: Enter gives IDOK, there being no default button; Esc gives IDCANCEL.
  script_.shown = [&](HWND dialog) {
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), 0);
    press(window_, {key(VK_RETURN)});
  };
  EXPECT_EQ(run(900), IDOK);

  // An identifier used twice finds the first; a control far outside exists and is simply not seen; 100 kB
  // pasted stops at the default limit.
  script_ = Script{};
  script_.shown = [&](HWND dialog) {
    char text[32];
    EXPECT_EQ(GetDlgItemTextA(dialog, 5, text, sizeof text), 6u);
    EXPECT_STREQ(text, "&First");
    EXPECT_NE(GetDlgItem(dialog, 6), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 99), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
    sdl::set_clipboard_text(std::string(100000, 'x'));
    SetFocus(GetDlgItem(dialog, IDC_NAME_EDIT));
    press(window_, {with_ctrl('V'), key(VK_RETURN)});
  };
  EXPECT_EQ(run(901), 5);                     // Enter pressed the default button, "&First"
  EXPECT_EQ(script_.edit_text.size(), 255u);  // what the test's buffer holds of it
  EXPECT_EQ(script_.selection_end, 32767u);

  // Bytes that are no UTF-8 come back as they were set, and edit as one character each.
  script_ = Script{};
  script_.init = [](HWND dialog) { SetDlgItemTextA(dialog, IDC_NAME_EDIT, "\xff\xc3(bad"); };
  script_.shown = [&](HWND dialog) {
    char text[32];
    EXPECT_EQ(GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, sizeof text), 6u);
    EXPECT_STREQ(text, "\xff\xc3(bad");
    SetFocus(GetDlgItem(dialog, IDC_NAME_EDIT));
    press(window_, {key(VK_END), key(VK_BACK), key(VK_HOME), key(VK_DELETE), key(VK_DELETE), with_alt('F')});
  };
  EXPECT_EQ(run(901), 5);  // Alt+F pressed "&First"
  EXPECT_EQ(script_.edit_text, "(ba");

  // A template far bigger than the window is cut to it.
  script_ = Script{};
  script_.shown = [&](HWND dialog) {
    RECT r{};
    GetWindowRect(dialog, &r);
    EXPECT_LE(r.right - r.left, 865);
    EXPECT_LE(r.bottom - r.top, 665);
    EndDialog(dialog, 3);
  };
  EXPECT_EQ(run(902), 3);

  // EndDialog inside WM_INITDIALOG: the result, and the dialog never drawn.
  script_ = Script{};
  script_.init = [](HWND dialog) { EndDialog(dialog, 42); };
  const user::WindowPixels before = user::window_pixels(window_);
  EXPECT_EQ(run(IDD_ABOUT, 1234), 42);
  EXPECT_EQ(script_.log.front(), "init lParam=1234");
  EXPECT_EQ(user::window_pixels(window_).pixels, before.pixels);

  // A dialog opened from inside a dialog: the inner one runs, then the outer goes on.
  script_ = Script{};
  INT_PTR inner = 0;
  script_.shown = [&](HWND dialog) {
    Script nested;
    nested.shown = [&](HWND) { press(window_, {key(VK_ESCAPE)}); };
    script = &nested;
    inner = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_ABOUT), dialog, test_dialog, 0);
    script = &script_;
    press(window_, {key(VK_RETURN)});
  };
  EXPECT_EQ(run(IDD_NAME_ENTRY), IDOK);
  EXPECT_EQ(inner, IDCANCEL);

  // Calls that cannot work.
  SetLastError(0);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(555), window_, test_dialog, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(
      DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_ABOUT), reinterpret_cast<HWND>(0x7777), test_dialog, 0),
      -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(EndDialog(window_, 1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace brixel::testing
