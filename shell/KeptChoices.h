// The player's choices kept between runs, in one place: read at start-up and applied to the game, changed by
// the menu and the buttons, marked in the menus, and written whole after every change.
#pragma once

#include <string>

#include "model/Choices.h"
#include "platform/winapi.h"
#include "presentation/PictureFiles.h"

// The choices as they stand: tile set, sound (what the player wants, whatever the sound output does
// meanwhile), the speed game's level and time, the name typed last.
extern Choices PlayerChoices;

// Start-up: the choices the last run left (defaults where it left none) are read and applied: the tile set
// loaded, the music started or SoundFlag set to 0, every menu mark set. Returns a sentence for the player
// when the file could not be read, else an empty string.
std::string StartWithKeptChoices(HWND window);

// The player's changes: each is applied, marked in the menus and written. The callers redraw.
void ChooseTileSet(HWND window, TileSet set);
// Starts or stops the music unless it already does what is asked; a song that cannot start keeps it off.
void ChooseSound(HWND window, bool on);
void ChooseSpeedLevel(HWND window, int level);
void ChooseSpeedMinutes(HWND window, int minutes);
void ChooseLastName(const std::string& name);
// Spoken play on or off as the player says, from now on whatever the desktop's screen-reader setting.
void ChooseSpeech(HWND window, bool on);
// The desktop's screen-reader setting changed: speech follows it unless the player chose.
void FollowDesktopScreenReader(HWND window);

// The menus' radio marks as things are now: tile set, speed level and time from PlayerChoices, and Sound
// On or Off as the speaker icon shows it, Spoken Play's tick as speech is (SoundFlag), so the two agree when
// the sound output comes and goes.
void MarkChoices(HWND window);
