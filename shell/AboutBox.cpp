// The About box: the game's rules, its version and its licence.
#include "shell/AboutBox.h"

#include "presentation/Texts.h"

#include "shell/resource.h"

namespace {

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, FormatText(IDS_ABOUT_VERSION, BRIXEL_VERSION).c_str());
      return TRUE;
    case WM_COMMAND:
      // Close Window and Enter (its default button) give IDC_ABOUT_CLOSE, Esc gives IDCANCEL.
      if (LOWORD(wParam) == IDC_ABOUT_CLOSE || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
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

}  // namespace

void ShowAboutBox(HWND window) {
  DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutProc, 0);
}
