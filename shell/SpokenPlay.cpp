// Spoken play's state in the shell: on or off, the last phrase, the keys that ask for words.
#include "shell/SpokenPlay.h"

#include "model/GameState.h"
#include "model/Score.h"
#include "shell/GameCourse.h"
#include "shell/SpokenWords.h"

namespace {

bool SpeechOn = false;
std::string LastPhrase;
int CursorRow = -1;
int CursorColumn = -1;

constexpr const char* PlainTitle = "Brixel";

bool DesktopScreenReader() {
  BOOL on = FALSE;
  return SystemParametersInfoA(SPI_GETSCREENREADER, 0, &on, 0) && on;
}

int SecondsLeftOrNone() {
  return CurrentGame.Kind() == GameKind::Speed && !CurrentGame.IsOver()
             ? ClockSeconds(CurrentGame.Notice(GetTickCount()).clock)
             : -1;
}

}  // namespace

bool SpeechIsOn() {
  return SpeechOn;
}

bool FollowSpeechChoice(HWND window, SpeechChoice choice) {
  // The desktop is asked even when the player chose, so that its answer is there if the choice goes back.
  const bool desktop = DesktopScreenReader();
  const bool on = choice == SpeechChoice::On || (choice == SpeechChoice::Desktop && desktop);
  if (on == SpeechOn) {
    return on;
  }
  SpeechOn = on;
  // What a screen reader's user hears first of the window: how to play it without a mouse.
  SetWindowTextA(window, on ? SpokenTitle().c_str() : PlainTitle);
  if (on) {
    Say(WelcomePhrase());
  } else {
    SpeakText(NULL, 0);
  }
  return on;
}

void Say(const std::string& phrase) {
  if (phrase.empty()) {
    return;
  }
  LastPhrase = phrase;
  if (SpeechOn) {
    SpeakText(phrase.c_str(), SPEAK_INTERRUPT);
  }
}

const std::string& LastSaid() {
  return LastPhrase;
}

bool HandleSpeechKey(WPARAM vk) {
  if (!SpeechOn) {
    return false;
  }
  switch (vk) {
    case 'R':
      if (!LastPhrase.empty()) {
        SpeakText(LastPhrase.c_str(), SPEAK_INTERRUPT);
      }
      return true;
    case 'I':
      Say(StatusPhrase(CurrentLevel(), ScoreValue(), SecondsLeftOrNone()));
      return true;
    case 'T': {
      const int seconds = SecondsLeftOrNone();
      Say(seconds >= 0 ? TimeLeftPhrase(seconds) : NoClockPhrase());
      return true;
    }
    case 'C':
      Say(CursorRow >= 0 ? PlacePhrase(CursorRow, CursorColumn) : NoCursorPhrase());
      return true;
    default:
      return false;
  }
}

void NoteCursor(int row, int column) {
  CursorRow = row;
  CursorColumn = column;
}
