// Getting the module decoder's once-per-process set-up done on a background thread while the window opens.
#pragma once

namespace brixel::sound {

// Starts building and discarding a tiny module on a background thread. Call once, early.
void start_decoder_warm_up();

// Waits for the background build, if one was started and has not been waited for. Any thread.
void finish_decoder_warm_up();

}  // namespace brixel::sound
