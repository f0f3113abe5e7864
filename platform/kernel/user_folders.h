// The user's own folders (cache, configuration, data) and the game's folder in each, found by the XDG
// base-directory rules.
#pragma once

#include <string>

namespace brixel::kernel {

enum class UserFolder {
  kCache,   // $XDG_CACHE_HOME/brixel, else ~/.cache/brixel
  kConfig,  // $XDG_CONFIG_HOME/brixel, else ~/.config/brixel
  kData,    // $XDG_DATA_HOME/brixel, else ~/.local/share/brixel
};

// The user's folder of that kind, without the game's own part ($XDG_CACHE_HOME, else ~/.cache), or empty
// when nothing says where it is. A relative XDG value is ignored, as the rules say; a relative HOME is
// refused too: the game runs in its data folder, where it must not write.
std::string user_base_folder(UserFolder which);

// The game's folder in it (the base folder and "/brixel"), or empty as above.
std::string user_folder(UserFolder which);

// Makes `folder` and any missing parent, each private to the user (0700); true when it exists afterwards.
// False with `reason` (and `error`, an errno value) otherwise.
bool make_folder(const std::string& folder, std::string& reason, int* error = nullptr);

}  // namespace brixel::kernel
