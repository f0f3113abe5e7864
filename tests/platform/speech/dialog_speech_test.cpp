// The layer's dialogs read aloud to a real, private speech-dispatcher: the name dialog says its label once,
// and the high-score table is read line by line with Up and Down, as drawn, only while speech is on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SpeechServer.h"
#include "platform/speech/speaker.h"
#include "platform/winapi.h"
#include "shell/resource.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

constexpr UINT kShown = WM_USER + 1;

// What the running dialog is given to do once it is on the screen.
std::function<void(HWND)> fill;
std::function<void(HWND)> once_shown;

INT_PTR CALLBACK test_dialog(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      if (fill) {
        fill(dialog);
      }
      PostMessageA(dialog, kShown, 0, 0);
      return TRUE;
    case kShown:
      if (once_shown) {
        once_shown(dialog);
      }
      EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

// A key as the dialog's message loop hands it over, and every phrase it gave handed to the service.
void press(HWND dialog, WPARAM vk) {
  MSG key{GetFocus(), WM_KEYDOWN, vk, 0, 0, {}};
  IsDialogMessageA(dialog, &key);
  speech::settle();
}

class DialogSpeechTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!server_.ok()) {
      GTEST_SKIP() << "no private speech service: " << server_.why();
    }
    SpeakText(nullptr, 0);
    speech::settle();
    for (const std::string& setting : server_.environment()) {
      if (setting.starts_with("SPEECHD_ADDRESS=")) {
        setenv("SPEECHD_ADDRESS", setting.substr(setting.find('=') + 1).c_str(), 1);
      }
    }
    create_shown_window();
  }
  void TearDown() override {
    fill = nullptr;
    once_shown = nullptr;
    SpeakText(nullptr, 0);
    speech::settle();
    WindowTest::TearDown();
  }

  // Speech on, then the dialog run; the phrases handed to the service from the dialog's opening on.
  std::vector<std::string> phrasesOf(int template_id) {
    SpeakText("ready", 0);
    speech::settle();
    server_.forget();
    DialogBoxParamA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(template_id)), window_, test_dialog, 0);
    speech::settle();
    return server_.phrases();
  }

  e2e::SpeechServer server_;
};

TEST_F(DialogSpeechTest, TheNameDialogSaysItsCaptionThenTheFocusedBoxWithItsLabelOnce) {
  fill = [](HWND dialog) { SetDlgItemTextA(dialog, IDC_NAME_EDIT, "Ada"); };
  const auto phrases = phrasesOf(IDD_NAME_ENTRY);
  ASSERT_FALSE(phrases.empty());
  EXPECT_EQ(phrases.front(), "New High Score. Your score enters the table. Name:, edit, Ada");
}

void fillTable(HWND dialog) {
  const char* rows[][5] = {{"Ada", "3", "1344", "2026-12-18", "new"}, {"Bo", "2", "400", "2026-12-17", ""}};
  for (int row = 0; row < 2; ++row) {
    const int ids[] = {IDC_HS_NAME, IDC_HS_LEVEL, IDC_HS_SCORE, IDC_HS_DATE, IDC_HS_MARK};
    for (int column = 0; column < 5; ++column) {
      SetDlgItemTextA(dialog, ids[column] + row, rows[row][column]);
    }
  }
  SetDlgItemTextA(dialog, IDC_HS_NOTE, "You needed 12 more points.");
}

TEST_F(DialogSpeechTest, UpAndDownReadTheHighScoreTableLineByLineAsDrawn) {
  fill = fillTable;
  once_shown = [](HWND dialog) {
    for (WPARAM vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP}) {
      press(dialog, vk);
    }
  };
  const auto phrases = phrasesOf(IDD_HIGHSCORES);
  ASSERT_FALSE(phrases.empty());
  // Opened: the caption, the table's title and the line under it, the focus; the rows are left to the keys.
  const std::string& opened = phrases.front();
  EXPECT_TRUE(opened.starts_with("Highscores. Normal Game. ")) << opened;
  EXPECT_NE(opened.find("You needed 12 more points."), std::string::npos) << opened;
  EXPECT_EQ(opened.find("Ada"), std::string::npos) << opened;
  const std::vector<std::string> lines(phrases.begin() + 1, phrases.end());
  const std::string headings = "Rank, Name, Ending Level, Score, Date";
  const std::string first = "1, Ada, 3, 1344, 2026-12-18, new";
  EXPECT_EQ(lines, (std::vector<std::string>{headings, first, "2, Bo, 2, 400, 2026-12-17", first, headings,
                                             headings}));
}

TEST_F(DialogSpeechTest, WithSpeechOffTheTableKeysSayNothing) {
  fill = fillTable;
  once_shown = [](HWND dialog) {
    SpeakText(nullptr, 0);
    speech::settle();
    press(dialog, VK_DOWN);
    press(dialog, VK_DOWN);
  };
  const auto phrases = phrasesOf(IDD_HIGHSCORES);
  ASSERT_EQ(phrases.size(), 1u) << ::testing::PrintToString(phrases);
  EXPECT_TRUE(phrases.front().starts_with("Highscores.")) << phrases.front();
}

}  // namespace
}  // namespace brixel::testing
