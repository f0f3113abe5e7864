// The high-score dialogs on SDL's dummy drivers: the name dialog driven by keys, the tables read back from
// their controls while they run and switched by their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/HighScores.h"
#include "platform/sdl/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/winapi.h"
#include "shell/HighScoreDialogs.h"
#include "shell/resource.h"
#include "testing/input/test_input.h"

namespace {

constexpr UINT Step = WM_APP + 1;
constexpr UINT Relay = WM_APP + 2;

// What a test does while a dialog runs, a step at a time. A step's input reaches the message queue only at
// the next read, so the step after it is posted through a relay: it comes behind that input, handled.
std::vector<std::function<void(HWND dialog)>> Steps;
std::size_t NextStep = 0;
// A step that waits for what comes only once no message is waiting (WM_QUIT) turns the relay off.
bool Relaying = true;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Step) {
    brixel::user::Dialog* dialog = brixel::user::active_dialog();
    if (dialog == nullptr) {
      return 0;  // left over from a dialog already closed
    }
    if (NextStep < Steps.size()) {
      Steps[NextStep++](dialog->handle);
      PostMessageA(window, Relay, 0, 0);
    } else {
      ADD_FAILURE() << "the dialog is still open after its last step";
      EndDialog(dialog->handle, 0);
    }
    return 0;
  }
  if (message == Relay) {
    if (Relaying) {
      PostMessageA(window, Step, 0, 0);
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Typed text in pieces the desktop hands over (at most 31 bytes), cut between characters.
void Type(HWND window, const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(start + 31, text.size());
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
      --end;
    }
    brixel::sdl::inject_text(window, text.substr(start, end - start).c_str());
    start = end;
  }
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

std::string ControlText(HWND dialog, int id) {
  char text[512] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// The table a running dialog shows, as a player reads it.
struct TableShown {
  std::string title;
  std::string levelHeading;
  std::vector<std::string> rows;  // per rank: "name | level | score | date | mark"
  std::string note;
  int focus = 0;
};

TableShown ReadTable(HWND dialog) {
  TableShown shown;
  shown.title = ControlText(dialog, IDC_HS_TABLE);
  shown.levelHeading = ControlText(dialog, IDC_HS_LEVEL_HEADING);
  for (int row = 0; row < HighScoreRanks; ++row) {
    shown.rows.push_back(
        ControlText(dialog, IDC_HS_NAME + row) + " | " + ControlText(dialog, IDC_HS_LEVEL + row) + " | " +
        ControlText(dialog, IDC_HS_SCORE + row) + " | " + ControlText(dialog, IDC_HS_DATE + row) + " | " +
        ControlText(dialog, IDC_HS_MARK + row));
  }
  shown.note = ControlText(dialog, IDC_HS_NOTE);
  shown.focus = GetDlgCtrlID(GetFocus());
  return shown;
}

const std::string Blank = " |  |  |  | ";

// A book with a normal table of three entries and a 5-minute table of two.
HighScoreBook SampleBook() {
  HighScoreBook book;
  book.TableFor(NormalCategory).entries = {
      {"Ada Lovelace", 4, 0, 23000, "2026-12-01"},
      {"Tom & Jerry", 3, 0, 9000, "2026-12-02"},
      {"名前", 1, 0, 40, "2026-12-03"},
  };
  book.TableFor(SpeedCategory(5)).entries = {
      {"Grace", 5, 2, 31000, "2026-11-30"},
      {"Linus", 3, 3, 7000, "2026-12-04"},
  };
  return book;
}

class HighScoreDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    static HWND owner = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = OwnerProc;
      windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      windowClass.lpszClassName = "HighScoreDialogsTest";
      RegisterClassA(&windowClass);
      // The game's window size, without a menu bar: window and client coordinates are the same.
      const HWND window = CreateWindowExA(0, "HighScoreDialogsTest", "Brixel", WS_OVERLAPPEDWINDOW, 0, 0, 873,
                                          696, NULL, NULL, NULL, NULL);
      ShowWindow(window, SW_SHOW);
      UpdateWindow(window);
      return window;
    }();
    owner_ = owner;
    ASSERT_NE(owner_, nullptr);
    Steps.clear();
    NextStep = 0;
  }

  void TearDown() override {
    Steps.clear();
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message != WM_QUIT) {
        DispatchMessageA(&message);
      }
    }
  }

  // Runs the steps over the dialog the call opens; a step left over after them fails and ends it.
  void Run(std::vector<std::function<void(HWND)>> steps, const std::function<void()>& call) {
    MSG leftOver;  // of the dialog before, which may have closed before its steps ran out
    while (PeekMessageA(&leftOver, owner_, Step, Relay, PM_REMOVE)) {
    }
    Steps = std::move(steps);
    NextStep = 0;
    Relaying = true;
    PostMessageA(owner_, Step, 0, 0);
    call();
  }

  // A click on the control, in the middle of it.
  void Click(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    brixel::sdl::inject_click(owner_, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  HWND owner_ = nullptr;
};

TEST_F(HighScoreDialogsTest, NameDialogOpensWithTheDefaultSelectedInTheFocusedEditBox) {
  Run({[](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDC_NAME_EDIT), "Ada Lovelace");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME_EDIT));
        DWORD start = 1;
        DWORD end = 0;
        SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 12u);
        EndDialog(dialog, IDCANCEL);
      }},
      [&] { AskPlayerName(owner_, "Ada Lovelace"); });
}

TEST_F(HighScoreDialogsTest, NameDialogGivesTheCleanTypedNameOnEnterAndNothingOnEscOrClose) {
  const std::string fullWidth = Repeat("\xF0\xA0\x80\x80", 32);  // 32 characters of four bytes each
  const struct Case {
    const char* what;
    std::function<void(HWND owner, HWND dialog)> input;
    std::optional<std::string> name;
  } cases[] = {
      {"Enter keeps the default", [](HWND o, HWND) { brixel::sdl::inject_key(o, VK_RETURN); }, "Ada"},
      {"typing replaces the selected default",
       [](HWND o, HWND) {
         Type(o, "Zoë");
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       "Zoë"},
      {"the typed name is trimmed",
       [](HWND o, HWND) {
         Type(o, "   Grace Hopper  ");
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       "Grace Hopper"},
      {"40 characters are cut to 32",
       [](HWND o, HWND) {
         Type(o, Repeat("abcd", 10));
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       Repeat("abcd", 8)},
      {"32 characters of a four-byte script fit whole",
       [&](HWND o, HWND) {
         Type(o, fullWidth);
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       fullWidth},
      {"an emptied box means the default",
       [](HWND o, HWND) {
         brixel::sdl::inject_key(o, VK_BACK);
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       "Ada"},
      {"blanks only mean the default",
       [](HWND o, HWND) {
         Type(o, "   ");
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       "Ada"},
      {"the OK button, by Tab and Space",
       [](HWND o, HWND) {
         Type(o, "Bob");
         brixel::sdl::inject_key(o, VK_TAB);
         brixel::sdl::inject_key(o, VK_SPACE);
       },
       "Bob"},
      {"Esc after typing",
       [](HWND o, HWND) {
         Type(o, "Bob");
         brixel::sdl::inject_key(o, VK_ESCAPE);
       },
       std::nullopt},
      {"the Cancel button, by Tab, Tab and Enter",
       [](HWND o, HWND) {
         Type(o, "Bob");
         brixel::sdl::inject_key(o, VK_TAB);
         brixel::sdl::inject_key(o, VK_TAB);
         brixel::sdl::inject_key(o, VK_RETURN);
       },
       std::nullopt},
      {"the dialog closed", [](HWND, HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> name = "not asked";
    Run({[&](HWND dialog) { c.input(owner_, dialog); }}, [&] { name = AskPlayerName(owner_, "Ada"); });
    EXPECT_EQ(name, c.name);
  }
}

// The box itself stops at the name's 32 characters, typed or pasted, in any script: what the player sees
// in it is what is kept, never cut later without a word.
TEST_F(HighScoreDialogsTest, NameBoxStopsAtThirtyTwoCharactersAsThePlayerTypesOrPastes) {
  const std::string fourByte = "\xF0\xA0\x80\x80";
  const struct Case {
    const char* what;
    std::string typed;
    std::string pasted;  // on the clipboard, then Ctrl+V after the typing
    std::string shown;
  } cases[] = {
      {"40 typed", Repeat("abcd", 10), "", Repeat("abcd", 8)},
      {"40 of a four-byte script typed", Repeat(fourByte, 40), "", Repeat(fourByte, 32)},
      {"30 typed, then one of two bytes and more", Repeat("x", 30) + "\xC3\xA9\xC3\xA9\xC3\xA9", "",
       Repeat("x", 30) + "\xC3\xA9\xC3\xA9"},
      {"40 pasted", "", Repeat("0123456789", 4), Repeat("0123456789", 3) + "01"},
      {"20 typed, 20 pasted", Repeat("a", 20), Repeat("b", 20), Repeat("a", 20) + Repeat("b", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brixel::sdl::set_clipboard_text(c.pasted);
    std::string shown;
    std::optional<std::string> name;
    Run({[&](HWND) {
           Type(owner_, c.typed);
           if (!c.pasted.empty()) {
             brixel::sdl::inject_key_with(owner_, 'V', false, true);
           }
         },
         [&](HWND dialog) {
           shown = ControlText(dialog, IDC_NAME_EDIT);
           brixel::sdl::inject_key(owner_, VK_RETURN);
         }},
        [&] { name = AskPlayerName(owner_, "Ada"); });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(name, c.shown) << "what was seen is what is kept";
  }
}

// The game closed while the dialog is open: the dialog gives nothing and the quit goes on to the game's loop.
TEST_F(HighScoreDialogsTest, NameDialogEndsWithNothingWhenTheGameQuits) {
  std::optional<std::string> name = "not asked";
  Run({[](HWND) {
        PostQuitMessage(0);
        Relaying = false;
      }},
      [&] { name = AskPlayerName(owner_, "Ada"); });
  EXPECT_EQ(name, std::nullopt);
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(HighScoreDialogsTest, TableOpensOnTheViewsCategoryWithItsRowMarked) {
  const struct Case {
    const char* what;
    std::string category;
    int markedRank;
    std::string note;
    TableShown expected;
  } cases[] = {
      {"the normal table, a new best",
       NormalCategory,
       1,
       "",
       {"Normal Game",
        "Ending Level",
        {"Ada Lovelace | 4 | 23000 | 2026-12-01 | \u25C0 New high score!",
         "Tom & Jerry | 3 | 9000 | 2026-12-02 | ", "名前 | 1 | 40 | 2026-12-03 | ", Blank, Blank, Blank,
         Blank, Blank, Blank, Blank},
        "",
        IDOK}},
      {"a speed table, the second row",
       SpeedCategory(5),
       2,
       "",
       {"Speed Game, 5 min",
        "Levels",
        {"Grace | 2 - 5 | 31000 | 2026-11-30 | ", "Linus | 3 - 3 | 7000 | 2026-12-04 | \u25C0 Rank 2", Blank,
         Blank, Blank, Blank, Blank, Blank, Blank, Blank},
        "",
        IDOK}},
      {"an empty table, a score short of it",
       SpeedCategory(10),
       0,
       ShortOfTableText(120),
       {"Speed Game, 10 min",
        "Levels",
        {Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank},
        "120 points short of the table",
        IDOK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HighScoreView view{SampleBook(), c.category, c.markedRank, c.note};
    TableShown shown;
    Run({[&](HWND dialog) {
          shown = ReadTable(dialog);
          brixel::sdl::inject_key(owner_, VK_RETURN);
        }},
        [&] { ShowHighScores(owner_, view); });
    EXPECT_EQ(shown.title, c.expected.title);
    EXPECT_EQ(shown.levelHeading, c.expected.levelHeading);
    EXPECT_EQ(shown.rows, c.expected.rows);
    EXPECT_EQ(shown.note, c.expected.note);
    EXPECT_EQ(shown.focus, c.expected.focus) << "OK has the focus, so that Enter closes";
  }
}

// The buttons above the table switch it by mouse, by Tab and Space, and by their underlined letters; the
// mark and the note stay with their own table; OK, Enter and Esc close it.
TEST_F(HighScoreDialogsTest, TableButtonsSwitchTheCategoryAndTheMarkStaysWithItsTable) {
  const HighScoreView view{SampleBook(), NormalCategory, 2, "a note"};
  std::vector<TableShown> seen;
  const auto read = [&](HWND dialog) { seen.push_back(ReadTable(dialog)); };
  Run({[&](HWND dialog) { Click(dialog, IDC_HS_SPEED_5); },
       [&](HWND dialog) {
         read(dialog);
         brixel::sdl::inject_key(owner_, VK_TAB);  // from 5 min to 10 min
         brixel::sdl::inject_key(owner_, VK_SPACE);
       },
       [&](HWND dialog) {
         read(dialog);
         Type(owner_, "n");  // the Normal Game button's letter
       },
       [&](HWND dialog) {
         read(dialog);
         Click(dialog, IDOK);
       }},
      [&] { ShowHighScores(owner_, view); });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].title, "Speed Game, 5 min");
  EXPECT_EQ(seen[0].rows[0], "Grace | 2 - 5 | 31000 | 2026-11-30 | ");
  EXPECT_EQ(seen[0].rows[1], "Linus | 3 - 3 | 7000 | 2026-12-04 | ") << "no mark on another table";
  EXPECT_EQ(seen[0].note, "");
  EXPECT_EQ(seen[0].focus, IDC_HS_SPEED_5);
  EXPECT_EQ(seen[1].title, "Speed Game, 10 min");
  EXPECT_EQ(seen[1].rows[0], Blank);
  EXPECT_EQ(seen[2].title, "Normal Game");
  EXPECT_EQ(seen[2].rows[1], "Tom & Jerry | 3 | 9000 | 2026-12-02 | \u25C0 Rank 2");
  EXPECT_EQ(seen[2].note, "a note");

  for (const unsigned key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    Run({[&](HWND) { brixel::sdl::inject_key(owner_, key); }}, [&] { ShowHighScores(owner_, view); });
  }
}

}  // namespace
