// The background tune: its harmony, melody, bass and drums, arranged into a looping module.
#pragma once

#include "assets/music/module.h"

namespace brixel::assets {

// The whole module: instruments, patterns and the order list. It ends by jumping back to its first order,
// so players hear it loop seamlessly. Throws std::invalid_argument if the score does not fit (a bar of the
// wrong length, a note out of an instrument's range, two effects on one cell).
Module compose_song();

}  // namespace brixel::assets
