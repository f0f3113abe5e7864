// Observations of the file calls: each disposition on a file, a folder and a missing name, reading to the
// end, sizes, renames with and without replacing, deletes, new folders, locks between two handles and the
// login name's sizes. Everything happens under a scratch folder of relative names, so both reports read
// alike.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A relative folder under the working directory; observe_files empties it before and after the
// run, so files left by an earlier run never change an answer.
const char* const kScratch = "files-scratch";

// Joins with a forward slash, so nested names pass straight through: path("missing/file") gives
// "files-scratch/missing/file".
std::string path(const char* name) {
  return std::string(kScratch) + "/" + name;
}

// "succeeded" or "error N", after a call that says whether it worked.
void observe_result(const char* key, bool succeeded) {
  // GetLastError is read only on failure. The caller's argument is evaluated before this function
  // runs, so the error read here belongs to the call that produced `succeeded`, as long as nothing
  // runs in between.
  if (succeeded) {
    observe("%s = succeeded", key);
  } else {
    observe("%s = error %lu", key, static_cast<unsigned long>(GetLastError()));
  }
}

HANDLE open_file(const char* name, DWORD access, DWORD disposition) {
  // Windows refuses a second open of a file without sharing; ours never does.
  return CreateFileA(path(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, disposition,
                     FILE_ATTRIBUTE_NORMAL, NULL);
}

// Opens, says what came of it (and the last error a success leaves for the *_ALWAYS dispositions), closes.
void observe_open(const char* key, const char* name, DWORD access, DWORD disposition) {
  // Seeding the last error shows whether a successful open wrote it at all: a report of 12345
  // means the call left it alone.
  SetLastError(12345);
  const HANDLE file = open_file(name, access, disposition);
  if (file == INVALID_HANDLE_VALUE) {
    observe("%s = error %lu", key, static_cast<unsigned long>(GetLastError()));
    return;
  }
  // Read at once, before CloseHandle or observe can overwrite it.
  const DWORD after = GetLastError();
  if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) {
    observe("%s = handle, last error %lu", key, static_cast<unsigned long>(after));
  } else {
    observe("%s = handle", key);
  }
  CloseHandle(file);
}

// CREATE_ALWAYS replaces any earlier content. The result is false only when the open fails or
// WriteFile reports failure; a short write still counts as success, because `written` is never
// checked.
bool write_text(const char* name, const char* text) {
  const HANDLE file = open_file(name, GENERIC_WRITE, CREATE_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, NULL);
  CloseHandle(file);
  return ok != FALSE;
}

// Reads at most 63 bytes in one call, so longer content is cut. Failures come back as
// parenthesised markers that print in the report like any other text.
std::string read_text(const char* name) {
  const HANDLE file = open_file(name, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) {
    return "(cannot open)";
  }
  char text[64] = {};
  DWORD count = 0;
  const BOOL ok = ReadFile(file, text, sizeof text - 1, &count, NULL);
  CloseHandle(file);
  return ok ? std::string(text, count) : "(cannot read)";
}

void observe_opens() {
  // "file" gets 11 bytes so that a later truncation shows as a change of size. "folder" serves the
  // folder cases here and in observe_names.
  write_text("file", "hello world");
  CreateDirectoryA(path("folder").c_str(), NULL);
  observe_open("file.open.new-on-file", "file", GENERIC_WRITE, CREATE_NEW);
  observe_open("file.open.new-on-folder", "folder", GENERIC_WRITE, CREATE_NEW);
  observe_open("file.open.new-in-missing-folder", "missing/file", GENERIC_WRITE, CREATE_NEW);
  observe_open("file.open.existing-missing", "absent", GENERIC_READ, OPEN_EXISTING);
  observe_open("file.open.existing-in-missing-folder", "missing/file", GENERIC_READ, OPEN_EXISTING);
  observe_open("file.open.existing-folder", "folder", GENERIC_READ, OPEN_EXISTING);
  observe_open("file.open.existing-folder-write", "folder", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  observe_open("file.open.always-folder", "folder", GENERIC_WRITE, CREATE_ALWAYS);
  // Each pair runs on one name: the first call finds nothing there and creates the file, and the
  // second finds it existing, so the two last errors can be compared.
  observe_open("file.open.create-always-new", "made-always", GENERIC_WRITE, CREATE_ALWAYS);
  observe_open("file.open.create-always-existing", "made-always", GENERIC_WRITE, CREATE_ALWAYS);
  observe_open("file.open.open-always-new", "opened-always", GENERIC_WRITE, OPEN_ALWAYS);
  observe_open("file.open.open-always-existing", "opened-always", GENERIC_WRITE, OPEN_ALWAYS);
  // Shows whether the refused CREATE_NEW on "file" left its content intact; "hello world" means it
  // did.
  observe("file.open.existing-kept = %s", read_text("file").c_str());
  observe_open("file.open.create-always-empties", "file", GENERIC_WRITE, CREATE_ALWAYS);
  // Reads 0 after a truncation. If the open failed, it reads 13, the length of "(cannot open)".
  observe("file.open.emptied-size = %u", static_cast<unsigned>(read_text("file").size()));
}

void observe_reads_and_writes() {
  // CREATE_NEW needs "data" to be absent. Nothing earlier makes it, and observe_names later relies
  // on it as an existing file.
  const HANDLE out = open_file("data", GENERIC_WRITE, CREATE_NEW);
  DWORD count = 0;
  observe_result("file.write.all", WriteFile(out, "hello world", 11, &count, NULL) != FALSE && count == 11);
  // Seeded so the report shows whether GetFileSize wrote the high half.
  DWORD high = 99;
  const DWORD low = GetFileSize(out, &high);
  observe("file.size = %lu high %lu", static_cast<unsigned long>(low), static_cast<unsigned long>(high));
  observe_result("file.flush.writable", FlushFileBuffers(out) != FALSE);
  char buffer[32] = {};
  observe_result("file.read.write-only-handle", ReadFile(out, buffer, 4, &count, NULL) != FALSE);
  CloseHandle(out);

  const HANDLE in = open_file("data", GENERIC_READ, OPEN_EXISTING);
  // Of the 11 bytes, the first read takes 5 ("hello"). The second asks for 32 and can get only the
  // 6 that remain (" world"). The third starts at the end.
  const BOOL first = ReadFile(in, buffer, 5, &count, NULL);
  observe("file.read.part = %s %lu %s", first ? "succeeded" : "failed", static_cast<unsigned long>(count),
          std::string(buffer, count).c_str());
  const BOOL rest = ReadFile(in, buffer, sizeof buffer, &count, NULL);
  observe("file.read.past-end = %s %lu", rest ? "succeeded" : "failed", static_cast<unsigned long>(count));
  // Seeded so an at-end read that leaves the count alone stands out from one that sets it to 0.
  count = 99;
  const BOOL end = ReadFile(in, buffer, sizeof buffer, &count, NULL);
  observe("file.read.at-end = %s %lu", end ? "succeeded" : "failed", static_cast<unsigned long>(count));
  observe_result("file.write.read-only-handle", WriteFile(in, "x", 1, &count, NULL) != FALSE);
  observe_result("file.flush.read-only-handle", FlushFileBuffers(in) != FALSE);
  observe_result("file.close", CloseHandle(in) != FALSE);
}

void observe_names() {
  // With "new" in source and "old" in target, a refused move without flags leaves target reading
  // "old". A successful replace then makes target read "new" and source "(cannot open)".
  write_text("source", "new");
  write_text("target", "old");
  observe_result("file.move.onto-file",
                 MoveFileExA(path("source").c_str(), path("target").c_str(), 0) != FALSE);
  observe("file.move.onto-file.target = %s", read_text("target").c_str());
  observe_result("file.move.replace",
                 MoveFileExA(path("source").c_str(), path("target").c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE);
  observe("file.move.replace.target = %s", read_text("target").c_str());
  observe("file.move.replace.source = %s", read_text("source").c_str());
  // After a successful replace, "source" no longer exists, so this is the missing-source case.
  observe_result("file.move.missing-source",
                 MoveFileExA(path("source").c_str(), path("other").c_str(), 0) != FALSE);
  observe_result("file.move.into-missing-folder",
                 MoveFileExA(path("target").c_str(), path("missing/target").c_str(), 0) != FALSE);
  observe_result(
      "file.move.onto-folder-replacing",
      MoveFileExA(path("target").c_str(), path("folder").c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE);
  // Deleting the same name twice: the first call removes target, and the second sees it missing.
  observe_result("file.delete.file", DeleteFileA(path("target").c_str()) != FALSE);
  observe_result("file.delete.missing", DeleteFileA(path("target").c_str()) != FALSE);
  observe_result("file.delete.in-missing-folder", DeleteFileA(path("missing/target").c_str()) != FALSE);
  observe_result("file.delete.folder", DeleteFileA(path("folder").c_str()) != FALSE);
  observe_result("file.folder.new", CreateDirectoryA(path("made").c_str(), NULL) != FALSE);
  observe_result("file.folder.again", CreateDirectoryA(path("made").c_str(), NULL) != FALSE);
  // Uses "data" from observe_reads_and_writes, so observe_files must run that first.
  observe_result("file.folder.on-file", CreateDirectoryA(path("data").c_str(), NULL) != FALSE);
  observe_result("file.folder.missing-parent", CreateDirectoryA(path("missing/made").c_str(), NULL) != FALSE);
}

void observe_locks() {
  // Opening twice works only because open_file shares both read and write.
  const HANDLE a = open_file("lock", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  const HANDLE b = open_file("lock", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  OVERLAPPED first = {};
  OVERLAPPED second = {};
  // Without FAIL_IMMEDIATELY, a conflicting lock would wait for release, and this single thread
  // would hang.
  const DWORD now = LOCKFILE_FAIL_IMMEDIATELY;
  // Each lock covers byte 0 only: the zeroed OVERLAPPED gives offset 0, and the length is 1 low, 0
  // high.
  observe_result("file.lock.exclusive",
                 LockFileEx(a, LOCKFILE_EXCLUSIVE_LOCK | now, 0, 1, 0, &first) != FALSE);
  observe_result("file.lock.second-handle-exclusive",
                 LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | now, 0, 1, 0, &second) != FALSE);
  // A shared request from b while a still holds the exclusive byte.
  observe_result("file.lock.second-handle-shared", LockFileEx(b, now, 0, 1, 0, &second) != FALSE);
  observe_result("file.lock.unlock", UnlockFileEx(a, 0, 1, 0, &first) != FALSE);
  observe_result("file.lock.unlock-again", UnlockFileEx(a, 0, 1, 0, &first) != FALSE);
  observe_result("file.lock.shared", LockFileEx(a, now, 0, 1, 0, &first) != FALSE);
  observe_result("file.lock.second-handle-shared-beside-shared",
                 LockFileEx(b, now, 0, 1, 0, &second) != FALSE);
  // b's shared lock is released before a closes, so the after-close case sees only what a's close
  // left behind.
  UnlockFileEx(b, 0, 1, 0, &second);
  CloseHandle(a);
  observe_result("file.lock.after-close",
                 LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | now, 0, 1, 0, &second) != FALSE);
  UnlockFileEx(b, 0, 1, 0, &second);
  CloseHandle(b);
  // `a` was closed above; this shows what a second close answers.
  observe_result("file.close.closed-handle", CloseHandle(a) != FALSE);
}

// A search of the scratch folder: the names it gives (sorted, as the order is the file system's), what a
// search that matches nothing says, and the end of a search. Attributes as a folder or not: Windows adds
// others (archive) that this system has no word for.
void observe_searches() {
  // Two .txt names and one .dat, so the "*.txt" pattern should list two and skip the third.
  write_text("one.txt", "1");
  write_text("two.txt", "2");
  write_text("other.dat", "3");
  WIN32_FIND_DATAA found = {};
  std::string names;
  std::vector<std::string> seen;
  const HANDLE search = FindFirstFileA(path("*.txt").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    observe("file.find.txt = error %lu", static_cast<unsigned long>(GetLastError()));
  } else {
    // A do-while, since FindFirstFileA has already filled `found` with the first match.
    do {
      seen.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    // Read straight after the FindNextFileA that ended the loop.
    observe("file.find.end = error %lu", static_cast<unsigned long>(GetLastError()));
    std::sort(seen.begin(), seen.end());
    for (const std::string& name : seen) {
      // Each name is followed by a space, for example "one.txt two.txt ".
      names += name + " ";
    }
    observe("file.find.txt = %s", names.c_str());
    observe_result("file.find.close", FindClose(search) != FALSE);
  }
  // Each call before its GetLastError: the order of a call's arguments is the compiler's.
  const bool none = FindFirstFileA(path("*.none").c_str(), &found) == INVALID_HANDLE_VALUE;
  observe("file.find.none = %s error %lu", none ? "invalid" : "handle",
          static_cast<unsigned long>(GetLastError()));
  const bool missing = FindFirstFileA(path("missing/*").c_str(), &found) == INVALID_HANDLE_VALUE;
  observe("file.find.missing-folder = %s error %lu", missing ? "invalid" : "handle",
          static_cast<unsigned long>(GetLastError()));
  const DWORD file = GetFileAttributesA(path("one.txt").c_str());
  const DWORD folder = GetFileAttributesA(kScratch);
  observe("file.attributes.file = %s", (file & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "folder" : "not a folder");
  observe("file.attributes.folder = %s",
          (folder & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "folder" : "not a folder");
  // Cleared so that a reported error can only have come from GetFileAttributesA.
  SetLastError(0);
  const bool unknown = GetFileAttributesA(path("missing").c_str()) == INVALID_FILE_ATTRIBUTES;
  observe("file.attributes.missing = %s error %lu", unknown ? "invalid" : "other",
          static_cast<unsigned long>(GetLastError()));
  // Not following a link changes nothing for a plain file.
  const HANDLE plain = CreateFileA(path("one.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  observe_result("file.open.no-follow-plain", plain != INVALID_HANDLE_VALUE);
  CloseHandle(plain);
}

// Asking whether a process runs: this one does; a number no process has is refused.
void observe_processes() {
  // Opens this process's own id, which still runs, so its exit code should be STILL_ACTIVE.
  const HANDLE self = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
  DWORD code = 0;
  observe("process.self = %s",
          self != NULL && GetExitCodeProcess(self, &code) && code == STILL_ACTIVE ? "still active" : "other");
  CloseHandle(self);
  // Cleared so the printed error belongs to the refused OpenProcess.
  SetLastError(0);
  const bool refused = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0x7FFFFFF0) == NULL;
  observe("process.none = %s error %lu", refused ? "null" : "handle",
          static_cast<unsigned long>(GetLastError()));
}

void observe_user_name() {
  char name[256] = {};
  // In and out: on success the check compares it with the name's length plus one for the
  // terminating zero.
  DWORD size = sizeof name;
  const BOOL got = GetUserNameA(name, &size);
  observe("file.username.size = %s", !got                            ? "failed"
                                     : size == std::strlen(name) + 1 ? "length with the zero"
                                                                     : "other");
  // One byte holds no non-empty name plus its zero. The size it gets back is compared with the
  // size the first call reported.
  DWORD small = 1;
  const BOOL fits = GetUserNameA(name, &small);
  observe("file.username.small = %s error %lu, size %s", fits ? "succeeded" : "failed",
          static_cast<unsigned long>(GetLastError()), small == size ? "needed with the zero" : "other");
}

}  // namespace

// The order matters: observe_names uses "folder" from observe_opens and "data" from
// observe_reads_and_writes. The error_code form of remove_all keeps a missing folder from
// throwing, and a failed CreateDirectoryA skips every other observation.
void observe_files() {
  std::error_code ignored;
  std::filesystem::remove_all(kScratch, ignored);
  if (!CreateDirectoryA(kScratch, NULL)) {
    observe("file.scratch = error %lu", static_cast<unsigned long>(GetLastError()));
    return;
  }
  observe_opens();
  observe_reads_and_writes();
  observe_names();
  observe_locks();
  observe_searches();
  observe_processes();
  observe_user_name();
  std::filesystem::remove_all(kScratch, ignored);
}
