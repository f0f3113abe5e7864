// Spoken play on Windows, for now: the game's phrases are taken and dropped, so the game plays as it does
// with speech off. Windows' own speech objects (SAPI) are the way to give it a voice.
#include "platform/winapi.h"

BOOL SpeakText(LPCSTR, UINT) {
  return TRUE;
}
