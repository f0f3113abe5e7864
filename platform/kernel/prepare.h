// Start-up work the layer does on a second thread while the program opens its window.
#pragma once

namespace brixel::kernel {

// Starts loading what the first frame will need (the fonts, the module decoder's shared tables) on a thread
// of its own, so it overlaps the window's creation. Whoever needs one of them first simply waits for it.
void prepare_in_background();
// Waits for that thread; called before the process ends, so nothing is half-built while the libraries shut
// down.
void finish_preparing();

}  // namespace brixel::kernel
