// Observations of modal dialogs from the game's own templates: dialog units, the controls each template
// makes, the first focus, the dialog keyboard (Tab, Enter, Esc, typed text) and what the dialog procedure
// receives, the default button, control texts and EndDialog's result.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/resource.h"

namespace {

// Posted by the dialog to itself after each key: the key has been handled when it arrives, as a person's next
// key would find it. Above the DM_ messages, which share WM_USER's range.
constexpr UINT kStep = WM_USER + 50;

std::string format(const char* pattern, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string format(const char* pattern, ...) {
  char text[512];
  std::va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text, sizeof text, pattern, arguments);
  va_end(arguments);
  return text;
}

// A control as the report names it: its identifier, or what it is when it has none.
std::string control_name(HWND control) {
  if (control == NULL) {
    return "NULL";
  }
  return format("%d", GetDlgCtrlID(control));
}

// What the dialog procedure received since it was last asked. Only the messages a program's dialog procedure
// acts on are written down: the rest (activation, painting, colours, UI state) each system sends its own set
// of.
std::string received;
// Off while the procedure makes observations of its own (DM_GETDEFID sent by the layout's observer).
bool recording = true;

void record(const std::string& entry) {
  if (!recording) {
    return;
  }
  received += received.empty() ? "" : ", ";
  received += entry;
}

std::string take_received() {
  std::string taken = received.empty() ? "none" : received;
  received.clear();
  return taken;
}

// One thing done to a running dialog, as a person would: a key to the control with the focus, the request
// Shift+Tab makes, or a request to close the dialog (the system menu's Close).
enum class Action { Tab, Back, Enter, Escape, Type, Close };

struct Step {
  Action action;
  const char* text;  // Type: the characters, as WM_CHAR
};

const char* action_name(Action action) {
  switch (action) {
    case Action::Tab:
      return "tab";
    case Action::Back:
      return "back";
    case Action::Enter:
      return "enter";
    case Action::Escape:
      return "escape";
    case Action::Type:
      return "type";
    case Action::Close:
      return "close";
  }
  return "?";
}

// One dialog opened: which template, what its procedure does on WM_INITDIALOG, and the keys that follow.
struct Run {
  const char* name;
  int templateId;
  std::vector<Step> steps;
  void (*init)(HWND dialog);  // inside WM_INITDIALOG; may be NULL
  bool endInInit;             // EndDialog from WM_INITDIALOG, before the dialog ever runs
};

const Run* running = NULL;
size_t nextStep = 0;
// Steps after the last key, for what the keys set off through the queue (WM_CLOSE posts its command).
int idleSteps = 0;
constexpr int kIdleSteps = 2;
// The key of the observation due at the next step: what the last key (or the opening) set off. When the key
// ends the dialog, no step comes: it is observed once DialogBoxParamA returns.
std::string pending;

// Each control's identifier and rectangle in the dialog's client coordinates, in the template's order. Sizes
// across and down are separate observations: across follows the font's average character width, down its
// height, and the systems' fonts agree on the one and not on the other.
void observe_layout(HWND dialog, const char* name) {
  const RECT units[] = {{0, 0, 4, 8}, {7, 7, 253, 167}};
  for (int i = 0; i < 2; ++i) {
    RECT rect = units[i];
    const BOOL mapped = MapDialogRect(dialog, &rect);
    observe("dialog.%s.mapdialogrect.%d.across = %s %ld %ld", name, i, mapped ? "ok" : "failed",
            static_cast<long>(rect.left), static_cast<long>(rect.right));
    observe("dialog.%s.mapdialogrect.%d.down = %ld %ld", name, i, static_cast<long>(rect.top),
            static_cast<long>(rect.bottom));
  }
  RECT client = {};
  GetClientRect(dialog, &client);
  observe("dialog.%s.client.across = %ld", name, static_cast<long>(client.right));
  observe("dialog.%s.client.down = %ld", name, static_cast<long>(client.bottom));
  int index = 0;
  for (HWND control = GetWindow(dialog, GW_CHILD); control != NULL;
       control = GetWindow(control, GW_HWNDNEXT)) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    observe("dialog.%s.control.%d.id = %d", name, index, GetDlgCtrlID(control));
    observe("dialog.%s.control.%d.across = %ld %ld", name, index, static_cast<long>(corners[0].x),
            static_cast<long>(corners[1].x));
    observe("dialog.%s.control.%d.down = %ld %ld", name, index, static_cast<long>(corners[0].y),
            static_cast<long>(corners[1].y));
    ++index;
  }
  observe("dialog.%s.controls = %d", name, index);
  const LRESULT defid = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  observe("dialog.%s.defid = %s", name,
          HIWORD(defid) == DC_HASDEFID ? format("%u", LOWORD(defid)).c_str()
                                       : format("0x%lX", static_cast<unsigned long>(defid)).c_str());
}

std::string edit_text(HWND dialog) {
  char text[64] = {};
  const UINT length = GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, sizeof text);
  return format("%u \"%s\"", length, text);
}

std::string edit_selection(HWND dialog) {
  DWORD start = 0;
  DWORD end = 0;
  SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
  return format("%lu %lu", static_cast<unsigned long>(start), static_cast<unsigned long>(end));
}

// The name-entry dialog's edit box: texts set by the program, a short buffer, the typing limit.
void observe_texts(HWND dialog) {
  observe("dialog.name-entry.text.initial = %s", edit_text(dialog).c_str());
  observe("dialog.name-entry.settext.result = %d",
          SetDlgItemTextA(dialog, IDC_NAME_EDIT, "Ada Lovelace") ? 1 : 0);
  observe("dialog.name-entry.text.set = %s", edit_text(dialog).c_str());
  char shortBuffer[5] = {'x', 'x', 'x', 'x', 'x'};
  const UINT copied = GetDlgItemTextA(dialog, IDC_NAME_EDIT, shortBuffer, sizeof shortBuffer);
  observe("dialog.name-entry.text.short-buffer = %u \"%s\"", copied, shortBuffer);
  char prompt[64] = {};
  observe("dialog.name-entry.text.prompt = %u \"%s\"",
          GetDlgItemTextA(dialog, IDC_NAME_PROMPT, prompt, sizeof prompt), prompt);
  char none[8] = {'x', 0};
  SetLastError(0);
  observe("dialog.name-entry.text.no-such-control = %u \"%s\"",
          GetDlgItemTextA(dialog, 4242, none, sizeof none), none);
  // EM_LIMITTEXT limits what a person types, not what the program sets.
  SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_LIMITTEXT, 8, 0);
  observe("dialog.name-entry.limit = %lld",
          static_cast<long long>(SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_GETLIMITTEXT, 0, 0)));
  SetDlgItemTextA(dialog, IDC_NAME_EDIT, "Grace Hopper");
  observe("dialog.name-entry.text.set-beyond-limit = %s", edit_text(dialog).c_str());
  SetDlgItemTextA(dialog, IDC_NAME_EDIT, "Ada");
  observe("dialog.name-entry.text.before-keys = %s selection %s", edit_text(dialog).c_str(),
          edit_selection(dialog).c_str());
}

// The name box as the game opens it: the limit first (0 asks for the largest), then a default name longer
// than the limit, which the dialog manager selects whole when the box takes the focus.
void init_name_limit(HWND dialog) {
  SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_LIMITTEXT, 0, 0);
  observe("dialog.name-entry-limit.limit.zero = %lld",
          static_cast<long long>(SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_GETLIMITTEXT, 0, 0)));
  SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_SETLIMITTEXT, 4, 0);
  observe("dialog.name-entry-limit.limit = %lld",
          static_cast<long long>(SendDlgItemMessageA(dialog, IDC_NAME_EDIT, EM_GETLIMITTEXT, 0, 0)));
  SetDlgItemTextA(dialog, IDC_NAME_EDIT, "Ada Lovelace");
}

void init_about(HWND dialog) {
  observe_layout(dialog, "about");
}
void init_highscores(HWND dialog) {
  observe_layout(dialog, "highscores");
}
void init_name_entry(HWND dialog) {
  observe_layout(dialog, "name-entry");
  observe_texts(dialog);
}

// Posts the step's key to the control that has the focus, as the desktop would send a person's key.
void perform(HWND dialog, const Step& step) {
  const HWND focus = GetFocus();
  switch (step.action) {
    case Action::Tab:
      PostMessageA(focus, WM_KEYDOWN, VK_TAB, 0x000F0001);
      break;
    case Action::Back:
      // Shift+Tab's request: a posted key cannot carry Shift (the key state is not the message's).
      PostMessageA(dialog, WM_NEXTDLGCTL, 1, 0);
      break;
    case Action::Enter:
      PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
      break;
    case Action::Escape:
      PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      break;
    case Action::Type:
      for (const char* c = step.text; *c != '\0'; ++c) {
        PostMessageA(focus, WM_CHAR, static_cast<unsigned char>(*c), 1);
      }
      break;
    case Action::Close:
      PostMessageA(dialog, WM_CLOSE, 0, 0);
      break;
  }
}

// Where the keys have left the dialog: what the procedure received, the focus, and the edit box's text.
std::string after_step(HWND dialog) {
  std::string seen = take_received() + "; focus " + control_name(GetFocus());
  if (running->templateId == IDD_NAME_ENTRY) {
    seen += "; text " + edit_text(dialog) + " selection " + edit_selection(dialog);
  }
  return seen;
}

std::string step_key(size_t index) {
  const Step& step = running->steps[index];
  return format("dialog.%s.key.%d.%s", running->name, static_cast<int>(index + 1), action_name(step.action));
}

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      record(format("WM_INITDIALOG focus %s param %lld", control_name(reinterpret_cast<HWND>(wParam)).c_str(),
                    static_cast<long long>(lParam)));
      if (running->init != NULL) {
        recording = false;
        running->init(dialog);
        recording = true;
      }
      if (running->endInInit) {
        EndDialog(dialog, 7);
        return TRUE;
      }
      PostMessageA(dialog, kStep, 0, 0);
      return TRUE;
    case kStep:
      if (!pending.empty()) {
        observe("%s = %s", pending.c_str(), after_step(dialog).c_str());
        pending.clear();
      }
      if (nextStep < running->steps.size()) {
        perform(dialog, running->steps[nextStep]);
        pending = step_key(nextStep);
        ++nextStep;
        PostMessageA(dialog, kStep, 0, 0);
      } else if (idleSteps < kIdleSteps) {
        pending = format("dialog.%s.queue.%d", running->name, ++idleSteps);
        PostMessageA(dialog, kStep, 0, 0);
      } else {
        // The keys did not end it: say so, and end it so that the program goes on.
        pending = format("dialog.%s.not-ended", running->name);
        EndDialog(dialog, 99);
      }
      return TRUE;
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      record(format("WM_COMMAND %u code %u from %s", id, HIWORD(wParam),
                    control_name(reinterpret_cast<HWND>(lParam)).c_str()));
      if (HIWORD(wParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL || id == IDC_ABOUT_CLOSE)) {
        if (running->templateId == IDD_NAME_ENTRY) {
          record("text " + edit_text(dialog));
        }
        EndDialog(dialog, id == IDOK ? 4242 : id);
      }
      return TRUE;
    }
    case WM_CLOSE:
      record("WM_CLOSE");
      return FALSE;
    case DM_GETDEFID:
      record("DM_GETDEFID");
      return FALSE;
    case WM_NEXTDLGCTL:
      record(format("WM_NEXTDLGCTL %llu %lld", static_cast<unsigned long long>(wParam),
                    static_cast<long long>(lParam)));
      return FALSE;
    case DM_SETDEFID:
      record(format("DM_SETDEFID %llu", static_cast<unsigned long long>(wParam)));
      return FALSE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND create_owner() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = OwnerProc;
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "ConformanceDialogOwner";
  RegisterClassA(&windowClass);
  const HWND owner = CreateWindowExA(0, "ConformanceDialogOwner", "Brixel", WS_SYSMENU, 0, 0, 873, 696, NULL,
                                     NULL, NULL, NULL);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  // Whatever showing the window set off is handled before the first dialog opens.
  const DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < 300) {
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&message);
    }
  }
  return owner;
}

void run_dialog(HWND owner, const Run& run) {
  running = &run;
  nextStep = 0;
  idleSteps = 0;
  pending = format("dialog.%s.open", run.name);
  take_received();
  const INT_PTR result =
      DialogBoxParamA(NULL, MAKEINTRESOURCEA(run.templateId), owner, RecordingDialogProc, 77);
  if (!pending.empty()) {
    observe("%s = %s; ended", pending.c_str(), take_received().c_str());
  }
  observe("dialog.%s.result = %lld", run.name, static_cast<long long>(result));
  observe("dialog.%s.after = %s", run.name, take_received().c_str());
  running = NULL;
}

}  // namespace

void observe_dialogs() {
  const HWND owner = create_owner();
  const std::vector<Run> runs = {
      // The About box: its one push button has the focus; Tab keeps it there; Enter presses it.
      {"about", IDD_ABOUT, {{Action::Tab, ""}, {Action::Enter, ""}}, init_about, false},
      // The high-score table: the system menu's Close is the dialog's Cancel, though it has no such button.
      {"highscores", IDD_HIGHSCORES, {{Action::Tab, ""}, {Action::Close, ""}}, init_highscores, false},
      // The name entry: Tab and Shift+Tab round its three tab stops both ways, typing over the selected name,
      // Enter for the default button.
      // Typing stops at EM_LIMITTEXT's 8 characters.
      {"name-entry",
       IDD_NAME_ENTRY,
       {{Action::Tab, ""},
        {Action::Tab, ""},
        {Action::Back, ""},
        {Action::Back, ""},
        {Action::Back, ""},
        {Action::Tab, ""},
        {Action::Type, "Lin"},
        {Action::Type, "us To"},
        {Action::Type, "rv"},
        {Action::Enter, ""}},
       init_name_entry,
       false},
      // Enter on a push button that is not the default presses that button.
      {"name-entry-cancel-button",
       IDD_NAME_ENTRY,
       {{Action::Tab, ""}, {Action::Tab, ""}, {Action::Enter, ""}},
       NULL,
       false},
      // The limit of 4 under a longer default: typing replaces the selected default and stops at 4 (each
      // refused character tells EN_MAXTEXT); Backspace makes room for one more, and no more.
      {"name-entry-limit",
       IDD_NAME_ENTRY,
       {{Action::Type, "Grace"}, {Action::Type, "\b"}, {Action::Type, "y!"}, {Action::Enter, ""}},
       init_name_limit,
       false},
      // Esc from the edit box: Cancel.
      {"name-entry-escape", IDD_NAME_ENTRY, {{Action::Type, "Bob"}, {Action::Escape, ""}}, NULL, false},
      // EndDialog while WM_INITDIALOG runs: the dialog ends without running.
      {"end-in-init", IDD_ABOUT, {}, NULL, true},
  };
  for (const Run& run : runs) {
    run_dialog(owner, run);
  }

  // What fails: a template the program does not have, and EndDialog on a window that is no dialog.
  SetLastError(0);
  const INT_PTR missing = DialogBoxParamA(NULL, MAKEINTRESOURCEA(4242), owner, RecordingDialogProc, 0);
  observe("dialog.error.no-template = %lld error %lu", static_cast<long long>(missing),
          static_cast<unsigned long>(GetLastError()));
  DestroyWindow(owner);
}
