// Every text of the game fits where it is shown, in every language: each dialog's controls and caption with
// the texts the game writes into them, the menu bar, and the labels below the board. Measured with the text
// extents the drawing uses, at scale 1. A text that does not fit names its language, resource and text; the
// remedy is a larger template (for every language), never a smaller font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/resources/resources.h"
#include "platform/resources/translation.h"
#include "platform/user/dialog.h"
#include "platform/user/menu_paint.h"
#include "platform/user/menu_tree.h"
#include "presentation/Layout.h"
#include "presentation/Texts.h"
#include "shell/resource.h"

namespace {

using brixel::user::Control;
using brixel::user::ControlKind;

// The widest texts the game writes into the dialogs' empty controls.
struct WrittenText {
  int dialog;
  int control;
  std::vector<std::string> (*texts)();
};

const WrittenText WrittenTexts[] = {
    {IDD_ABOUT, IDC_ABOUT_VERSION,
     [] { return std::vector<std::string>{FormatText(IDS_ABOUT_VERSION, "10.10")}; }},
    {IDD_HIGHSCORES, IDC_HS_TABLE,
     [] {
       return std::vector<std::string>{LoadText(IDS_TABLE_NORMAL), FormatText(IDS_TABLE_SPEED, 10)};
     }},
    {IDD_HIGHSCORES, IDC_HS_LEVEL_HEADING,
     [] {
       return std::vector<std::string>{LoadText(IDS_HEADING_ENDING_LEVEL), LoadText(IDS_HEADING_LEVELS)};
     }},
    {IDD_HIGHSCORES, IDC_HS_MARK,
     [] {
       return std::vector<std::string>{"\u25C0 " + RankMark(1), "\u25C0 " + RankMark(10)};
     }},
    {IDD_HIGHSCORES, IDC_HS_NOTE,
     [] { return std::vector<std::string>{FormatText(IDS_SHORT_OF_TABLE, 9999999)}; }},
};

std::vector<std::string> languages() {
  std::ifstream in(std::string(BRIXEL_SOURCE_DIR) + "/po/LINGUAS");
  std::vector<std::string> list{"en"};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') {
      list.push_back(line);
    }
  }
  return list;
}

std::vector<std::string>* faults = nullptr;
std::string language;

void fault(const std::string& where, const std::string& text, int needed, int room) {
  faults->push_back(language + ": " + where + ": \"" + text + "\" needs " + std::to_string(needed) +
                    " px, has " + std::to_string(room));
}

// One control: its text within its box, laid out as its kind draws it.
void check_control(const std::string& where, const Control& c) {
  const int width = c.rect.right - c.rect.left;
  const int height = c.rect.bottom - c.rect.top;
  if (c.text.empty() || c.kind == ControlKind::Edit) {
    return;
  }
  const bool prefixes = (c.style & SS_NOPREFIX) == 0 || c.kind == ControlKind::Button;
  if (c.kind == ControlKind::Button) {
    const bool group = (c.style & BS_TYPEMASK) == BS_GROUPBOX;
    const auto extent = brixel::user::measure_label(c.text, width, false, true);
    // A push button keeps 3 px of bevel and focus frame each side; a group box's title starts 8 px in and
    // has 2 px of face after it.
    const int room = group ? width - 8 - 2 - 2 : width - 6;
    if (extent.width > room) {
      fault(where, c.text, extent.width, room);
    }
    return;
  }
  const DWORD type = c.style & SS_TYPEMASK;
  const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  const auto extent = brixel::user::measure_label(c.text, width, wrap, prefixes);
  if (extent.width > width) {
    fault(where, c.text, extent.width, width);
  }
  if (extent.height > std::max(height, brixel::gdi::dialog_font_height())) {
    fault(where + " (lines)", c.text, extent.height, height);
  }
}

int the_dialog;

INT_PTR CALLBACK inspect(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) {
    return FALSE;
  }
  brixel::user::Dialog* d = brixel::user::find_dialog(dialog);
  const std::string where = "DIALOG " + std::to_string(the_dialog);
  const int caption_width = brixel::gdi::measure_text(d->caption);
  if (caption_width > d->client_width - 8) {
    fault(where + " caption", d->caption, caption_width, d->client_width - 8);
  }
  // The template's own texts, then each text the game writes, one at a time.
  for (HWND handle : d->controls) {
    const Control* c = brixel::user::find_control(handle);
    check_control(where + " control " + std::to_string(c->id), *c);
  }
  for (const WrittenText& written : WrittenTexts) {
    if (written.dialog != the_dialog) {
      continue;
    }
    for (const std::string& text : written.texts()) {
      SetDlgItemTextA(dialog, written.control, text.c_str());
      check_control(where + " control " + std::to_string(written.control),
                    *brixel::user::find_control(GetDlgItem(dialog, written.control)));
    }
  }
  EndDialog(dialog, IDOK);
  return TRUE;
}

LRESULT CALLBACK plain_window(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Fit, EveryTextFitsItsPlaceInEveryLanguage) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = plain_window;
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "FitTestWindow";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  std::vector<std::string> found;
  faults = &found;
  const std::string locale_dir = std::string(BRIXEL_RUN_DIR) + "/share/locale";
  for (const std::string& each : languages()) {
    language = each;
    setenv("LANGUAGE", each.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    brixel::resources::start_translations("brixel", locale_dir);
    if (each != "en") {
      ASSERT_EQ(brixel::resources::translation_language(), each)
          << "no catalogue for " << each << " in " << locale_dir;
    }
    // The menu bar is built in the language at the window's creation.
    HWND window = CreateWindowExA(0, "FitTestWindow", "Fit", WS_SYSMENU, 0, 0, 873, 696, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    brixel::user::MenuTree* bar = brixel::user::find_menu_tree(GetMenu(window));
    ASSERT_NE(bar, nullptr);
    const auto slots = brixel::user::lay_out_bar(bar->items());
    if (!slots.empty() && slots.back().right > 865) {
      fault("MENU MENU bar", std::string(bar->items().back().text), slots.back().right, 865);
    }
    for (int dialog : {IDD_ABOUT, IDD_HIGHSCORES, IDD_NAME_ENTRY}) {
      the_dialog = dialog;
      EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(dialog), window, inspect, 0), IDOK);
    }
    // Below the board: each label's letters before its value (whose box covers the label's trailing spaces),
    // a pixel apart; the lines beside the sound icon within the window.
    for (UINT label : {IDS_LEVEL_LABEL, IDS_SCORE_LABEL}) {
      std::string text = LoadText(label);
      text.erase(text.find_last_not_of(' ') + 1);
      const int room = TextValueLeft - TextLabelLeft - 1;
      if (brixel::gdi::measure_text(text) > room) {
        fault("STRING " + std::to_string(label), text, brixel::gdi::measure_text(text), room);
      }
    }
    for (const std::string& line : {FormatText(IDS_LEVEL_CLEARED, 10), LoadText(IDS_GAME_OVER),
                                    LoadText(IDS_NEW_BOARD), FormatText(IDS_CLOCK, "10:00")}) {
      if (brixel::gdi::measure_text(line) > 865 - NoticeLeft) {
        fault("below the board", line, brixel::gdi::measure_text(line), 865 - NoticeLeft);
      }
    }
    DestroyWindow(window);
  }
  brixel::resources::start_translations("none", locale_dir);
  std::ostringstream all;
  for (const std::string& each : found) {
    all << "\n  " << each;
  }
  EXPECT_TRUE(found.empty()) << found.size() << " texts do not fit:" << all.str();
}

}  // namespace
