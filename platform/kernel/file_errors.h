// How a failed file call explains itself: the system's error turned into the Windows code, and a sentence
// naming the path and the system's reason for FormatMessageA.
#pragma once

#include <string>

#include "platform/winapi.h"

namespace brixel::kernel {

// What a name that already exists means to the call that met it: CreateFileA says ERROR_FILE_EXISTS, the
// folder and rename calls ERROR_ALREADY_EXISTS.
enum class ExistingName { kFileExists, kAlreadyExists };

// The Windows code for `error` (an errno value) met on `path`. A missing name is ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when the folder it would be in is missing too; `otherwise` for errors with no closer
// code (the read and write calls pass their fault codes).
DWORD file_error_code(int error, const std::string& path, ExistingName existing,
                      DWORD otherwise = ERROR_ACCESS_DENIED);

// Fails the calling call: the code, and the sentence "<call>: cannot <action> "<path>": <reason>".
void fail_on_path(DWORD code, const char* call, const char* action, const std::string& path,
                  const std::string& reason);

// The folder that holds `path` ("." for a bare name), for the missing-parent test and the folder flushes.
std::string folder_of(const std::string& path);

}  // namespace brixel::kernel
