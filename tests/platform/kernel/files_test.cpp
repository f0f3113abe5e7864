// The file calls on handles: what each disposition does with each kind of name, reading and writing, stale
// handles, and locks between open files and between processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/winapi.h"
#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, so the checks compare exact content, including an empty file.
std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Formats the system message for the current last-error code into a 512-byte buffer, or returns ""
// when nothing was written; it must run before any other call sets the code.
std::string last_error_text() {
  char text[512];
  return FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0, text, sizeof text, nullptr) >
                 0
             ? text
             : "";
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(root_.empty()); }

  // Every open shares reading only and passes no security attributes or template, so the cases
  // differ only in access and disposition.
  HANDLE Open(const fs::path& path, DWORD access, DWORD disposition) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }

  kernel_testing::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
};

// What is at the name before the call.
enum class Start { kNothing, kFile, kLinkToFile, kLinkToNothing, kFolder, kFifo, kMissingFolder };

// One row per disposition and kind of name; error_after is checked only for the two *_ALWAYS
// dispositions, and content only where a file should be left at the name.
TEST_F(Files, EachDispositionOnEachKindOfName) {
  constexpr DWORD kBoth = GENERIC_READ | GENERIC_WRITE;
  const struct {
    const char* what;
    Start start;
    DWORD disposition;
    DWORD access;
    DWORD error;          // 0 when the call succeeds
    DWORD error_after;    // GetLastError after a success of the *_ALWAYS dispositions
    const char* content;  // of the name afterwards; null when there is no file to read
  } cases[] = {
      {"new: made", Start::kNothing, CREATE_NEW, kBoth, 0, 0, ""},
      {"new: a file is there", Start::kFile, CREATE_NEW, kBoth, ERROR_FILE_EXISTS, 0, "old"},
      {"new: a link to a file", Start::kLinkToFile, CREATE_NEW, kBoth, ERROR_FILE_EXISTS, 0, "old"},
      {"new: a link to nothing is not followed", Start::kLinkToNothing, CREATE_NEW, kBoth, ERROR_FILE_EXISTS,
       0, nullptr},
      {"new: a folder", Start::kFolder, CREATE_NEW, kBoth, ERROR_FILE_EXISTS, 0, nullptr},
      {"new: a FIFO", Start::kFifo, CREATE_NEW, GENERIC_WRITE, ERROR_FILE_EXISTS, 0, nullptr},
      {"new: in a missing folder", Start::kMissingFolder, CREATE_NEW, kBoth, ERROR_PATH_NOT_FOUND, 0,
       nullptr},
      {"existing: a file", Start::kFile, OPEN_EXISTING, GENERIC_READ, 0, 0, "old"},
      {"existing: a link to a file", Start::kLinkToFile, OPEN_EXISTING, GENERIC_READ, 0, 0, "old"},
      {"existing: nothing", Start::kNothing, OPEN_EXISTING, GENERIC_READ, ERROR_FILE_NOT_FOUND, 0, nullptr},
      {"existing: a link to nothing", Start::kLinkToNothing, OPEN_EXISTING, GENERIC_READ,
       ERROR_FILE_NOT_FOUND, 0, nullptr},
      {"existing: in a missing folder", Start::kMissingFolder, OPEN_EXISTING, GENERIC_READ,
       ERROR_PATH_NOT_FOUND, 0, nullptr},
      {"existing: a folder, read", Start::kFolder, OPEN_EXISTING, GENERIC_READ, ERROR_ACCESS_DENIED, 0,
       nullptr},
      {"existing: a folder, write", Start::kFolder, OPEN_EXISTING, kBoth, ERROR_ACCESS_DENIED, 0, nullptr},
      {"existing: a FIFO, read, with no writer", Start::kFifo, OPEN_EXISTING, GENERIC_READ,
       ERROR_ACCESS_DENIED, 0, nullptr},
      {"existing: a FIFO, write, with no reader", Start::kFifo, OPEN_EXISTING, GENERIC_WRITE,
       ERROR_ACCESS_DENIED, 0, nullptr},
      {"always: made", Start::kNothing, CREATE_ALWAYS, kBoth, 0, ERROR_SUCCESS, ""},
      {"always: a file is emptied", Start::kFile, CREATE_ALWAYS, kBoth, 0, ERROR_ALREADY_EXISTS, ""},
      {"always: a folder", Start::kFolder, CREATE_ALWAYS, kBoth, ERROR_ACCESS_DENIED, 0, nullptr},
      {"always: a FIFO", Start::kFifo, CREATE_ALWAYS, GENERIC_WRITE, ERROR_ACCESS_DENIED, 0, nullptr},
      {"open always: made", Start::kNothing, OPEN_ALWAYS, kBoth, 0, ERROR_SUCCESS, ""},
      {"open always: a file is kept", Start::kFile, OPEN_ALWAYS, kBoth, 0, ERROR_ALREADY_EXISTS, "old"},
      {"open always: a link to nothing makes its target", Start::kLinkToNothing, OPEN_ALWAYS, kBoth, 0,
       ERROR_SUCCESS, ""},
      {"open always: a FIFO", Start::kFifo, OPEN_ALWAYS, GENERIC_READ, ERROR_ACCESS_DENIED, 0, nullptr},
      {"an unknown disposition", Start::kFile, 5, kBoth, ERROR_INVALID_PARAMETER, 0, "old"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own numbered folder, so names made by earlier rows cannot affect later
    // ones.
    const fs::path folder = root_ / std::to_string(row++);
    fs::create_directory(folder);
    fs::path name = folder / "name";
    // The "old" file is made in every case: kFile renames it onto the name and kLinkToFile points
    // at it, so reading "old" afterwards shows the original survived.
    std::ofstream(folder / "target") << "old";
    switch (c.start) {
      case Start::kNothing:
        break;
      case Start::kFile:
        fs::rename(folder / "target", name);
        break;
      case Start::kLinkToFile:
        fs::create_symlink(folder / "target", name);
        break;
      case Start::kLinkToNothing:
        // "nothing" is never made, so the name is a dangling link; OPEN_ALWAYS creates its target
        // (content ""), while CREATE_NEW must refuse, which is checked below.
        fs::create_symlink(folder / "nothing", name);
        break;
      case Start::kFolder:
        fs::create_directory(name);
        break;
      case Start::kFifo:
        // Opening a FIFO for reading or for writing alone blocks until the other end opens, which
        // the alarm below guards against; every FIFO row expects ERROR_ACCESS_DENIED.
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        break;
      case Start::kMissingFolder:
        name = folder / "missing" / "name";
        break;
    }
    // A FIFO that blocked the opener would hang here: the alarm ends the test instead.
    alarm(10);
    // A leftover value would show through if a successful *_ALWAYS open failed to set the code,
    // because error_after for a name that was made is ERROR_SUCCESS.
    SetLastError(12345);
    const HANDLE file = Open(name, c.access, c.disposition);
    // Cancelled at once, so the pending alarm cannot fire during the checks or a later test.
    alarm(0);
    if (c.error != 0) {
      EXPECT_EQ(file, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
      // The message formatted for the failure's code must contain the path that failed.
      EXPECT_NE(last_error_text().find(name.string()), std::string::npos) << last_error_text();
    } else {
      ASSERT_NE(file, INVALID_HANDLE_VALUE) << last_error_text();
      // Only CREATE_ALWAYS and OPEN_ALWAYS set a code on success: ERROR_ALREADY_EXISTS when the
      // name was there, ERROR_SUCCESS when the file was made.
      if (c.disposition == CREATE_ALWAYS || c.disposition == OPEN_ALWAYS) {
        EXPECT_EQ(GetLastError(), c.error_after);
      }
      EXPECT_TRUE(CloseHandle(file));
    }
    if (c.content != nullptr) {
      EXPECT_EQ(content_of(name), c.content);
    }
    if (c.start == Start::kNothing && c.error == 0) {
      struct stat info {};
      ASSERT_EQ(stat(name.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u) << "a new file is private to the user";
    }
    if (c.start == Start::kLinkToNothing && c.disposition == CREATE_NEW) {
      EXPECT_FALSE(fs::exists(folder / "nothing")) << "CREATE_NEW made the file a planted link names";
    }
  }
}

TEST_F(Files, WriteThenReadToTheEnd) {
  const fs::path name = root_ / "scores";
  // Opened write-only, so the read attempted through it below must fail.
  HANDLE out = Open(name, GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  const std::string text = "version 1\nnormal\t1\tAda\t7\t5000\n";
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  EXPECT_EQ(written, text.size());
  // 99 is a value the call must overwrite; for a file this small, the high half of the size is 0.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(out, &high), text.size());
  EXPECT_EQ(high, 0u);
  EXPECT_TRUE(FlushFileBuffers(out));
  char byte = 0;
  DWORD count = 99;
  EXPECT_FALSE(ReadFile(out, &byte, 1, &count, nullptr)) << "read through a write-only handle";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(out));

  HANDLE in = Open(name, GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  std::string first(10, '\0');
  ASSERT_TRUE(ReadFile(in, first.data(), 10, &count, nullptr));
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(first, "version 1\n");
  std::string rest(100, '\0');
  // Asking for 100 bytes when fewer are left succeeds, and count is set to what was read, which is
  // the rest of the text.
  ASSERT_TRUE(ReadFile(in, rest.data(), 100, &count, nullptr)) << "a read past the end takes what is left";
  EXPECT_EQ(rest.substr(0, count), text.substr(10));
  // At the end a read still succeeds with a count of 0, so reaching the end of the file is not an
  // error.
  ASSERT_TRUE(ReadFile(in, rest.data(), 100, &count, nullptr)) << "at the end";
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(WriteFile(in, "x", 1, &count, nullptr)) << "write through a read-only handle";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Flushing a handle opened only for reading is refused with the same code as a write.
  EXPECT_FALSE(FlushFileBuffers(in));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(in));
  // Nothing written through the read-only handle reached the file.
  EXPECT_EQ(content_of(name), text);
}

TEST_F(Files, AHandleThatNamesNoOpenFileIsRefusedByEveryCall) {
  const fs::path name = root_ / "file";
  HANDLE closed = Open(name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(closed, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(closed));
  // The next open most likely gets the closed handle's descriptor number: the old handle must not reach it.
  HANDLE live = Open(root_ / "other", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(live, INVALID_HANDLE_VALUE);
  // A closed handle's value is not handed out again, so the old value cannot name the new file.
  EXPECT_NE(live, closed) << "a handle number was used again";

  // A handle value the test made up, checked alongside null and INVALID_HANDLE_VALUE.
  const HANDLE made_up = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7FFF0004));
  for (const HANDLE handle : {closed, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, made_up}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(handle));
    char buffer[4] = {};
    DWORD count = 0;
    OVERLAPPED overlapped{};
    // The braced list runs the seven calls left to right, so CloseHandle runs last and the code
    // read below is the one it left; the earlier calls' codes are not checked.
    const struct {
      const char* call;
      bool succeeded;
    } calls[] = {
        {"ReadFile", ReadFile(handle, buffer, 4, &count, nullptr) != FALSE},
        {"WriteFile", WriteFile(handle, "abc", 3, &count, nullptr) != FALSE},
        {"GetFileSize", GetFileSize(handle, nullptr) != INVALID_FILE_SIZE},
        {"FlushFileBuffers", FlushFileBuffers(handle) != FALSE},
        {"LockFileEx", LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &overlapped) != FALSE},
        {"UnlockFileEx", UnlockFileEx(handle, 0, 1, 0, &overlapped) != FALSE},
        {"CloseHandle", CloseHandle(handle) != FALSE},
    };
    for (const auto& call : calls) {
      EXPECT_FALSE(call.succeeded) << call.call;
    }
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  // The stale WriteFile above tried to write "abc"; the live file is still empty, so the write did
  // not reach it.
  EXPECT_EQ(GetFileSize(live, nullptr), 0u) << "a write through a stale handle reached another file";
  EXPECT_TRUE(CloseHandle(live));
}

// Two handles on one name in one process lock against each other; the table gives which pairs of
// shared and exclusive locks can be held together.
TEST_F(Files, LocksBetweenTwoOpenFilesOfOneName) {
  const fs::path name = root_ / "scores.lock";
  const struct {
    const char* what;
    DWORD first;   // flags of the lock the first handle holds
    DWORD second;  // flags the second handle asks with
    bool granted;
  } cases[] = {
      {"exclusive against exclusive", LOCKFILE_EXCLUSIVE_LOCK, LOCKFILE_EXCLUSIVE_LOCK, false},
      {"exclusive against shared", LOCKFILE_EXCLUSIVE_LOCK, 0, false},
      {"shared against exclusive", 0, LOCKFILE_EXCLUSIVE_LOCK, false},
      {"shared beside shared", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // OPEN_ALWAYS makes the file on the first row and opens that same file on later rows.
    HANDLE a = Open(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    HANDLE b = Open(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    // Locks one byte at the offset held in whole, which is zero; LOCKFILE_FAIL_IMMEDIATELY makes a
    // refused request return at once instead of waiting for a lock only this thread could release.
    ASSERT_TRUE(LockFileEx(a, c.first | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole));
    EXPECT_EQ(LockFileEx(b, c.second | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) != FALSE, c.granted);
    // A refusal is reported as ERROR_LOCK_VIOLATION and does not last: once a lets go, the same
    // request from b is granted.
    if (!c.granted) {
      EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
      ASSERT_TRUE(UnlockFileEx(a, 0, 1, 0, &whole));
      EXPECT_TRUE(LockFileEx(b, c.second | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) << "after the unlock";
    }
    EXPECT_TRUE(UnlockFileEx(b, 0, 1, 0, &whole));
    // b holds one lock, so the second unlock has nothing of b's to release; in the shared row a
    // still holds its lock, so b cannot release a lock that belongs to a.
    EXPECT_FALSE(UnlockFileEx(b, 0, 1, 0, &whole)) << "a second unlock";
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_TRUE(CloseHandle(b));
  }
}

TEST_F(Files, ClosingTheHandleReleasesItsLock) {
  const fs::path name = root_ / "scores.lock";
  HANDLE a = Open(name, GENERIC_WRITE, OPEN_ALWAYS);
  HANDLE b = Open(name, GENERIC_WRITE, OPEN_ALWAYS);
  OVERLAPPED whole{};
  ASSERT_TRUE(LockFileEx(a, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole));
  // Closing a without unlocking must free the byte; otherwise b's immediate exclusive request
  // would be refused.
  ASSERT_TRUE(CloseHandle(a));
  EXPECT_TRUE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole));
  EXPECT_TRUE(CloseHandle(b));
}

TEST_F(Files, AnotherProcessWaitsForTheLockOrIsRefusedAtOnce) {
  const fs::path name = root_ / "scores.lock";
  int ready[2];
  // The pipe orders the two processes: the child writes 'y' or 'n' after trying to lock, then 'e'
  // just before it ends.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other game: holds the lock a moment, then ends without unlocking.
    OVERLAPPED whole{};
    HANDLE mine = Open(name, GENERIC_WRITE, OPEN_ALWAYS);
    const bool locked =
        mine != INVALID_HANDLE_VALUE && LockFileEx(mine, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
    const char word = locked ? 'y' : 'n';
    (void)!write(ready[1], &word, 1);
    // Holds the lock for 300 ms while the parent makes both kinds of request.
    usleep(300 * 1000);
    const char ending = 'e';
    (void)!write(ready[1], &ending, 1);
    // _exit ends the forked copy without running exit handlers or flushing stdio buffers copied
    // from the parent; the lock is left for the process's end to release.
    _exit(locked ? 0 : 1);
  }
  // With the parent's write end closed, a read returns 0 instead of blocking if the child ends
  // without writing.
  close(ready[1]);
  char word = 0;
  ASSERT_EQ(read(ready[0], &word, 1), 1);
  ASSERT_EQ(word, 'y') << "the other process could not take the lock";
  // From here on the read end is non-blocking, so the read below reports at once whether 'e' has
  // arrived rather than waiting for it.
  fcntl(ready[0], F_SETFL, O_NONBLOCK);

  HANDLE mine = Open(name, GENERIC_WRITE, OPEN_ALWAYS);
  ASSERT_NE(mine, INVALID_HANDLE_VALUE);
  OVERLAPPED whole{};
  EXPECT_FALSE(LockFileEx(mine, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  // Without FAIL_IMMEDIATELY the call waits; the child never unlocks, so only the child's end can
  // grant this lock.
  EXPECT_TRUE(LockFileEx(mine, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) << "waiting for the process's end";
  // 'e' is written before the child ends, so it is already waiting when the lock comes from that
  // end; a grant that came earlier would find the pipe empty.
  EXPECT_EQ(read(ready[0], &word, 1), 1) << "the lock was granted while the other process still held it";
  close(ready[0]);
  int status = 0;
  // Reaps the child; exit status 0 means the child did take the lock.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(CloseHandle(mine));
}

}  // namespace
