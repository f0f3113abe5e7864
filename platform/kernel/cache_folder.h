// Our folder in the user's cache, where a start leaves answers that make the next start quicker.
#pragma once

#include <cstddef>
#include <string>

namespace brixel::kernel {

// $XDG_CACHE_HOME/brixel, or ~/.cache/brixel; empty when neither variable says where the cache is.
std::string cache_folder();

// The content of `name` in the cache folder, at most `limit` bytes of it; empty when it is missing, is not a
// regular file (a FIFO there must not stall a start) or cannot be read.
std::string read_cache_file(const char* name, std::size_t limit);

// Replaces `name` in the cache folder with `content`, making the folder (private to the user) if needed.
// Written aside and renamed over, so a start reading at the same moment sees the old file or the new. False
// when anything fails; callers ignore that, since the next start only loses its shortcut.
bool replace_cache_file(const char* name, const std::string& content);

}  // namespace brixel::kernel
