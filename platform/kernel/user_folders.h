// The game's folders among the user's own (cache, configuration, data), found by the XDG base-directory
// rules.
#pragma once

#include <string>

namespace brixel::kernel {

enum class UserFolder {
  kCache,   // $XDG_CACHE_HOME/brixel, else ~/.cache/brixel
  kConfig,  // $XDG_CONFIG_HOME/brixel, else ~/.config/brixel
  kData,    // $XDG_DATA_HOME/brixel, else ~/.local/share/brixel
};

// The folder's path, or empty when nothing says where it is. A relative XDG value is ignored, as the rules
// say; a relative HOME is refused too: the game runs in its data folder, where it must not write.
std::string user_folder(UserFolder which);

// Makes `folder` and any missing parent, each private to the user (0700); true when it exists afterwards.
// False with `reason` otherwise.
bool make_folder(const std::string& folder, std::string& reason);

}  // namespace brixel::kernel
