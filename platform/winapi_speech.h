// Spoken output: the one call through which the game speaks, to the desktop's speech service. Windows speaks
// through its speech objects instead; this call is ours, shaped like the layer's others so that the game
// stays written against one interface.
#pragma once

#include "platform/winapi_types.h"

// What is being said stops, and a phrase still waiting is dropped, before this one is said.
constexpr UINT SPEAK_INTERRUPT = 0x0001;

// SpeakText: hands a UTF-8 phrase to the speech service and returns at once; the service is reached on a
// thread of the layer's own, connected on the first phrase. At most one phrase waits for that thread: a newer
// one with SPEAK_INTERRUPT replaces it, so the game never queues speech it has moved past; one without is
// joined to it, as it would have followed it being said. A service that is missing or stops
// answering costs one line on standard error; phrases are then dropped in silence until speech is turned off
// and on again. `utf8` NULL turns speech off: what is being said stops and the connection closes (the next
// phrase connects afresh). From a phrase to the next NULL, the layer's menus and dialogs speak too: the item
// under the highlight, a dialog's caption and text as it opens, the control that takes the focus, a table's
// lines as Up and Down move through them (IsDialogMessageA). Returns FALSE only for a phrase dropped because
// the service failed.
BOOL SpeakText(LPCSTR utf8, UINT flags);
