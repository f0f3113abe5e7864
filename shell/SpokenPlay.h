// Spoken play: whether the game speaks, what it said last, and the keys that ask it to speak. The words come
// from shell/SpokenWords; the speaking is the platform's (SpeakText).
#pragma once

#include <string>

#include "model/Choices.h"
#include "platform/winapi.h"

// Whether the game speaks now: the player's choice, or the desktop's screen-reader setting until the player
// chooses.
bool SpeechIsOn();

// Start-up and every change of the choice or of the desktop's setting: speech turned on says how to play by
// keys (and the window's title says it too); turned off, it stops at once. Returns whether it is on.
bool FollowSpeechChoice(HWND window, SpeechChoice choice);

// Says a phrase when speech is on, cutting off what was being said; remembered for the repeat key.
void Say(const std::string& phrase);

// The phrase said last, which the R key repeats; empty before the first.
const std::string& LastSaid();

// The speech keys (R repeat, I status, T time left, C where the cursor is): true when the key was one of
// them and speech is on.
bool HandleSpeechKey(WPARAM vk);

// The cursor's place, for the C key; none until a key shows the cursor or a click places it.
void NoteCursor(int row, int column);
