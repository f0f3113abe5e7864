// The high-score dialogs: the name a new entry is kept under, and the tables themselves.
#include "shell/HighScoreDialogs.h"

#include "presentation/Texts.h"

#include <cassert>
#include <iterator>

#include "model/PlayerName.h"
#include "shell/resource.h"

namespace {

// ---- The name ---------------------------------------------------------------------------------------------

// The box stops the player at the name's length, so what is seen is what is kept. The limit counts
// characters, as the edit control counts its text (a TCHAR each; one code point of UTF-8 in our layer).
constexpr WPARAM NameEditLimit = MaxNameCharacters;

// What the running name dialog was given and what was typed when OK ended it. The dialog is modal, so one is
// enough.
struct NameRequest {
  const std::string* defaultName = nullptr;
  std::string typed;
};
NameRequest* CurrentNameRequest = nullptr;

std::string EditText(HWND dialog, int id) {
  const LRESULT length = SendDlgItemMessageA(dialog, id, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size())));
  return text;
}

INT_PTR CALLBACK NameEntryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_LIMITTEXT, NameEditLimit, 0);
      SetDlgItemTextA(dialog, IDC_NAME_EDIT, CurrentNameRequest->defaultName->c_str());
      const HWND edit = GetDlgItem(dialog, IDC_NAME_EDIT);
      SetFocus(edit);
      SendMessageA(edit, EM_SETSEL, 0, -1);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      // Enter gives IDOK (the default button), Esc IDCANCEL.
      if (LOWORD(wParam) == IDOK) {
        CurrentNameRequest->typed = EditText(dialog, IDC_NAME_EDIT);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- The tables -------------------------------------------------------------------------------------------

struct CategoryButton {
  int id;
  int minutes;  // the speed game's time, 0 for the normal game: the frame's title while its table is shown
};
// One per known category, in the order of KnownCategories().
constexpr CategoryButton CategoryButtons[] = {
    {IDC_HS_NORMAL, 0}, {IDC_HS_SPEED_1, 1}, {IDC_HS_SPEED_2, 2}, {IDC_HS_SPEED_5, 5}, {IDC_HS_SPEED_10, 10},
};

const HighScoreView* CurrentView = nullptr;

std::string TableTitle(const std::string& category) {
  const std::vector<std::string>& known = KnownCategories();
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (known[i] == category) {
      return CategoryButtons[i].minutes == 0 ? LoadText(IDS_TABLE_NORMAL)
                                             : FormatText(IDS_TABLE_SPEED, CategoryButtons[i].minutes);
    }
  }
  return category;  // a table a later game keeps: its key is all we know of it
}

std::string LevelText(const HighScoreEntry& entry) {
  if (entry.startingLevel > 0) {
    return std::to_string(entry.startingLevel) + " - " + std::to_string(entry.endingLevel);
  }
  return std::to_string(entry.endingLevel);
}

void ShowTable(HWND dialog, const std::string& category) {
  const HighScoreView& view = *CurrentView;
  const bool ownCategory = category == view.category;
  const HighScoreTable& table = view.book.Table(category);
  SetDlgItemTextA(dialog, IDC_HS_TABLE, TableTitle(category).c_str());
  SetDlgItemTextA(
      dialog, IDC_HS_LEVEL_HEADING,
      LoadText(category == NormalCategory ? IDS_HEADING_ENDING_LEVEL : IDS_HEADING_LEVELS).c_str());
  for (int rank = 1; rank <= HighScoreRanks; ++rank) {
    const auto row = static_cast<std::size_t>(rank - 1);
    const HighScoreEntry* entry = row < table.entries.size() ? &table.entries[row] : nullptr;
    const int offset = rank - 1;
    SetDlgItemTextA(dialog, IDC_HS_NAME + offset, entry != nullptr ? entry->name.c_str() : "");
    SetDlgItemTextA(dialog, IDC_HS_LEVEL + offset, entry != nullptr ? LevelText(*entry).c_str() : "");
    SetDlgItemTextA(dialog, IDC_HS_SCORE + offset,
                    entry != nullptr ? std::to_string(entry->score).c_str() : "");
    SetDlgItemTextA(dialog, IDC_HS_DATE + offset, entry != nullptr ? entry->date.c_str() : "");
    const bool marked = ownCategory && rank == view.markedRank;
    SetDlgItemTextA(dialog, IDC_HS_MARK + offset, marked ? ("\u25C0 " + RankMark(rank)).c_str() : "");
  }
  SetDlgItemTextA(dialog, IDC_HS_NOTE, ownCategory ? view.note.c_str() : "");
}

INT_PTR CALLBACK HighScoresProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowTable(dialog, CurrentView->category);
      // OK has the focus, so that Enter closes the table as it opens; the first tab stop is a table's button.
      SetFocus(GetDlgItem(dialog, IDOK));
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        return TRUE;
      }
      for (std::size_t i = 0; i < std::size(CategoryButtons); ++i) {
        if (CategoryButtons[i].id == id && HIWORD(wParam) == BN_CLICKED) {
          ShowTable(dialog, KnownCategories()[i]);
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::string> AskPlayerName(HWND owner, const std::string& defaultName) {
  NameRequest request{&defaultName, {}};
  CurrentNameRequest = &request;
  const INT_PTR result = DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_NAME_ENTRY), owner, NameEntryProc, 0);
  CurrentNameRequest = nullptr;
  if (result != IDOK) {
    return std::nullopt;
  }
  return NameOrDefault(request.typed, defaultName);
}

void ShowHighScores(HWND owner, const HighScoreView& view) {
  assert(KnownCategories().size() == std::size(CategoryButtons));
  CurrentView = &view;
  DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_HIGHSCORES), owner, HighScoresProc, 0);
  CurrentView = nullptr;
}
