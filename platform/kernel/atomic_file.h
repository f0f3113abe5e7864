// Replacing a file the game writes in one step, so a reader or a crash sees the old content or the new.
#pragma once

#include <string>
#include <string_view>

namespace brixel::kernel {

// Replaces `name` in `folder` with `content`: written to a temporary file created new in the same folder
// (exclusive, never through a link, a name no other writer picks; private to the user), flushed to disk,
// renamed over `name`, and the folder flushed so the rename lasts. False with `reason` when any step fails;
// the temporary file is then removed and `name` is untouched. A temporary file left by a crash starts with
// a dot and `name`, and nobody reads it.
bool replace_file(const std::string& folder, const std::string& name, std::string_view content,
                  std::string& reason);

}  // namespace brixel::kernel
