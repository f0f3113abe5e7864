// The open files behind the file calls' handles: each handle is a number of our own that names one open
// descriptor, so a closed or made-up handle is refused instead of reaching some other file.
#include "platform/kernel/file_handles.h"

#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace brixel::kernel {
namespace {

std::mutex table_mutex;
std::unordered_map<std::uintptr_t, std::shared_ptr<OpenFile>> table;
// Starts well above 0 and counts up by 4: no handle is ever NULL, INVALID_HANDLE_VALUE or a reused number.
std::uintptr_t next_handle = 0x4000;

}  // namespace

OpenFile::~OpenFile() {
  ::close(fd);
}

HANDLE add_open_file(int fd, DWORD access) {
  auto file = std::make_shared<OpenFile>(fd, access);
  const std::lock_guard<std::mutex> hold(table_mutex);
  const std::uintptr_t number = next_handle;
  next_handle += 4;
  table.emplace(number, std::move(file));
  return reinterpret_cast<HANDLE>(number);
}

std::shared_ptr<OpenFile> find_open_file(HANDLE handle) {
  const std::lock_guard<std::mutex> hold(table_mutex);
  const auto found = table.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == table.end() ? nullptr : found->second;
}

bool remove_open_file(HANDLE handle) {
  std::shared_ptr<OpenFile> closing;
  {
    const std::lock_guard<std::mutex> hold(table_mutex);
    const auto found = table.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.end()) {
      return false;
    }
    closing = std::move(found->second);
    table.erase(found);
  }
  return true;  // `closing` closes the descriptor here unless another call still holds it
}

}  // namespace brixel::kernel
