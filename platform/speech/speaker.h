// The speaker thread behind SpeakText, as the layer's tests see it.
#pragma once

namespace brixel::speech {

// Waits until the speaker thread has handed over (or dropped) every phrase given so far and done any closing
// asked for; returns at once when speech was never used. For tests and benchmarks: the game never waits.
void settle();

// Whether the speaker thread holds a connection to the service now (after settle(), a fact).
bool connected();

}  // namespace brixel::speech
