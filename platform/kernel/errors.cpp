// GetLastError, SetLastError and FormatMessageA: the reason for a failure, as a code and as a sentence.
#include "platform/kernel/last_error.h"

#include <cstring>
#include <string_view>

#include "platform/winapi_files.h"

namespace brixel::kernel {
namespace {

// Like the system's, the last error belongs to the thread that made the failing call.
thread_local DWORD last_error = ERROR_SUCCESS;
thread_local DWORD detail_code = ERROR_SUCCESS;
thread_local std::string detail_text;

std::string_view fixed_text(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS:
      return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND:
      return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
      return "The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED:
      return "Access is denied.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory is available to process this command.";
    case ERROR_INVALID_HANDLE:
      return "The handle is invalid.";
    case ERROR_NOT_SAME_DEVICE:
      return "The system cannot move the file to a different disk drive.";
    case ERROR_WRITE_FAULT:
      return "The system cannot write to the specified device.";
    case ERROR_READ_FAULT:
      return "The system cannot read from the specified device.";
    case ERROR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process.";
    case ERROR_LOCK_VIOLATION:
      return "The process cannot access the file because another process has locked a portion of the file.";
    case ERROR_FILE_EXISTS:
      return "The file exists.";
    case ERROR_DISK_FULL:
      return "There is not enough space on the disk.";
    case ERROR_ALREADY_EXISTS:
      return "Cannot create a file when that file already exists.";
    case ERROR_MORE_DATA:
      return "More data is available.";
    case ERROR_DIRECTORY:
      return "The directory name is invalid.";
    case ERROR_NONE_MAPPED:
      return "No mapping between account names and security IDs was done.";
    case ERROR_INVALID_PARAMETER:
      return "The parameter is incorrect.";
    case ERROR_OPEN_FAILED:
      return "The system cannot open the device or file specified.";
    case ERROR_INSUFFICIENT_BUFFER:
      return "The data area passed to a system call is too small.";
    case ERROR_FILENAME_EXCED_RANGE:
      return "The filename or extension is too long.";
    case ERROR_MR_MID_NOT_FOUND:
      return "The system cannot find message text for the message number.";
    case ERROR_DEVICE_NOT_CONNECTED:
      return "The device is not connected.";
    case ERROR_INVALID_WINDOW_HANDLE:
      return "Invalid window handle.";
    case ERROR_INVALID_MENU_HANDLE:
      return "Invalid menu handle.";
    case ERROR_CANNOT_FIND_WND_CLASS:
      return "Cannot find window class.";
    case ERROR_CLASS_ALREADY_EXISTS:
      return "Class already exists.";
    case ERROR_CONTROL_ID_NOT_FOUND:
      return "Control ID not found.";
    case ERROR_RESOURCE_NAME_NOT_FOUND:
      return "The specified resource name cannot be found in the image file.";
    default:
      return {};
  }
}

}  // namespace

void set_last_error(DWORD code, std::string detail) {
  last_error = code;
  detail_code = code;
  detail_text = std::move(detail);
}

}  // namespace brixel::kernel

// GetLastError: the calling thread's last error code.
DWORD GetLastError() {
  return brixel::kernel::last_error;
}

// SetLastError: sets the code; a detail sentence recorded for an earlier failure no longer applies.
void SetLastError(DWORD errorCode) {
  brixel::kernel::last_error = errorCode;
  brixel::kernel::detail_code = ERROR_SUCCESS;
  brixel::kernel::detail_text.clear();
}

// FormatMessageA: system texts only, see the header for the subset.
DWORD FormatMessageA(DWORD flags, const void* /*source*/, DWORD messageId, DWORD /*languageId*/, LPSTR buffer,
                     DWORD size, va_list* /*arguments*/) {
  using namespace brixel::kernel;
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0 ||
      buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Copy before SetLastError below can clear the detail.
  std::string text;
  if (messageId == detail_code && messageId == last_error && !detail_text.empty()) {
    text = detail_text;
  } else {
    text = fixed_text(messageId);
  }
  if (text.empty()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  if (text.size() + 1 > size) {
    // The buffer is left untouched apart from an empty string, so a caller that prints it anyway is safe.
    if (size > 0) {
      buffer[0] = '\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
