// Replacing a file the game writes in one step, so a reader or a crash sees the old content or the new.
#pragma once

#include <string>
#include <string_view>

namespace brixel::kernel {

// Replaces `name` in `folder` with `content`: written to a temporary file ".<name>.<pid>.tmp" created new in
// the same folder (exclusive, never through a link; private to the user), flushed to disk, renamed over
// `name`, and the folder flushed so the rename lasts. False with `reason` when any step fails; the temporary
// file is then removed and `name` is untouched. Temporary files of `name` left by processes that no
// longer run (a crash, a kill) are removed first; nobody reads them. The same rules as the game's own writer
// (shell/FileStore), here over the system's calls because the platform sits beneath the Windows-style ones.
bool replace_file(const std::string& folder, const std::string& name, std::string_view content,
                  std::string& reason);

}  // namespace brixel::kernel
