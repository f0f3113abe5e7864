// The speaker thread behind SpeakText, as the rest of the layer and its tests see it.
#pragma once

#include <string>

#include "platform/winapi_types.h"

namespace brixel::speech {

// The layer's own menus and dialogs speak through this: the phrase is said only while the game has speech on
// (from its first phrase after a NULL to the next NULL), as a screen reader would say them.
void say_if_on(const std::string& phrase, UINT flags);

// The language the game's texts are in, as gettext names it ("de", "pt_BR"; empty: the script's English):
// each connection asks the service to speak in it, so that a German phrase gets a German voice. Set by the
// process entry once the catalogue is chosen, before any phrase.
void speak_in(const std::string& language);

// Whether the game has speech on now (from its first phrase after a NULL to the next NULL).
bool on();

// Waits until the speaker thread has handed over (or dropped) every phrase given so far and done any closing
// asked for; returns at once when speech was never used. For tests and benchmarks: the game never waits.
void settle();

// Whether the speaker thread holds a connection to the service now (after settle(), a fact).
bool connected();

}  // namespace brixel::speech
