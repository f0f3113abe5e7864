// Test support, preloaded into a test: records the file calls that make a write safe (how temporary files
// are opened, which folders are flushed, what is renamed) and makes chosen calls fail as a hostile file
// system would, so the tests can check the rules of the game's writers and their behaviour when a move
// fails. The game reads nothing of this; only tests preload it.
//
// BRIXEL_FILE_FAULTS_LOG    a file that receives one line per call seen: "open <flags> <path>" for opens
//                           that create, "fsync-folder <path>", "rename <from> <to>".
// BRIXEL_FILE_FAULTS_FOLDER the folder (absolute, no links) whose names the faults below touch.
// BRIXEL_FILE_FAULTS        "read-only" (EACCES, what a folder without write permission says even to root
//                           here), "read-only-fs" (EROFS): every call that makes, renames or removes a name
//                           in the folder fails; "no-links" (a file system without hard links or a rename
//                           that refuses to replace, as some FUSE and FAT mounts): link fails with EPERM and
//                           renameat2 with EINVAL, plain rename works; "sticky" (a shared folder with the
//                           sticky bit, where another user's file cannot be removed): unlink fails with
//                           EPERM.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The absolute path `name` names relative to `dir` (AT_FDCWD or an open folder), links in the folder part
// resolved, the last part kept as given.
std::string Absolute(int dir, const char* name) {
  std::string path = name;
  if (path.empty() || path[0] != '/') {
    char base[PATH_MAX] = "";
    if (dir == AT_FDCWD) {
      if (getcwd(base, sizeof base) == nullptr) {
        return path;
      }
    } else {
      const std::string link = "/proc/self/fd/" + std::to_string(dir);
      const ssize_t length = readlink(link.c_str(), base, sizeof base - 1);
      if (length < 0) {
        return path;
      }
      base[length] = '\0';
    }
    path = std::string(base) + "/" + path;
  }
  const std::size_t slash = path.find_last_of('/');
  char folder[PATH_MAX];
  const std::string part = slash == 0 ? "/" : path.substr(0, slash);
  if (realpath(part.c_str(), folder) == nullptr) {
    return path;
  }
  return std::string(folder) + path.substr(slash);
}

void Record(const std::string& line) {
  const char* log = std::getenv("BRIXEL_FILE_FAULTS_LOG");
  if (log == nullptr) {
    return;
  }
  const int fd =
      static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (fd >= 0) {
    const std::string text = line + "\n";
    (void)!syscall(SYS_write, fd, text.data(), text.size());
    syscall(SYS_close, fd);
  }
}

std::string Mode() {
  const char* mode = std::getenv("BRIXEL_FILE_FAULTS");
  return mode == nullptr ? "" : mode;
}

bool InFaultyFolder(const std::string& path) {
  const char* folder = std::getenv("BRIXEL_FILE_FAULTS_FOLDER");
  if (folder == nullptr) {
    return false;
  }
  const std::size_t slash = path.find_last_of('/');
  return slash != std::string::npos && path.substr(0, slash) == folder;
}

// The error a call that changes the names in `path`'s folder fails with; 0 to let it through.
int NameChangeFault(const std::string& path) {
  if (!InFaultyFolder(path)) {
    return 0;
  }
  const std::string mode = Mode();
  return mode == "read-only" ? EACCES : mode == "read-only-fs" ? EROFS : 0;
}

int Fail(int error) {
  errno = error;
  return -1;
}

std::string FlagWords(int flags) {
  std::string words;
  words += (flags & O_CREAT) != 0 ? "CREAT" : "-";
  words += (flags & O_EXCL) != 0 ? ",EXCL" : "";
  words += (flags & O_NOFOLLOW) != 0 ? ",NOFOLLOW" : "";
  words += (flags & O_TRUNC) != 0 ? ",TRUNC" : "";
  return words;
}

int OpenAt(int dir, const char* name, int flags, mode_t mode) {
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  if ((flags & O_CREAT) != 0) {
    const std::string path = Absolute(dir, name);
    Record("open " + FlagWords(flags) + " " + path);
    struct stat seen {};
    const bool exists = fstatat(AT_FDCWD, path.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0;
    if (const int error = NameChangeFault(path); error != 0 && (!exists || error == EROFS)) {
      return Fail(error);
    }
  } else if (Mode() == "read-only-fs" && (flags & O_ACCMODE) != O_RDONLY &&
             InFaultyFolder(Absolute(dir, name))) {
    return Fail(EROFS);
  }
  return real(dir, name, flags, mode);
}

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

int RenameCheck(const std::string& from, const std::string& to) {
  Record("rename " + from + " " + to);
  if (const int error = NameChangeFault(from); error != 0) {
    return error;
  }
  return NameChangeFault(to);
}

}  // namespace

extern "C" {

int open(const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenAt(AT_FDCWD, name, flags, mode);
}

int open64(const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenAt(AT_FDCWD, name, flags, mode);
}

int openat(int dir, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenAt(dir, name, flags, mode);
}

int openat64(int dir, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenAt(dir, name, flags, mode);
}

int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    char path[PATH_MAX] = "";
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    Record("fsync-folder " + std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0));
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  if (const int error = RenameCheck(Absolute(AT_FDCWD, from), Absolute(AT_FDCWD, to)); error != 0) {
    return Fail(error);
  }
  return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  if (const int error = RenameCheck(Absolute(fromDir, from), Absolute(toDir, to)); error != 0) {
    return Fail(error);
  }
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  const std::string target = Absolute(toDir, to);
  if (const int error = RenameCheck(Absolute(fromDir, from), target); error != 0) {
    return Fail(error);
  }
  if (Mode() == "no-links" && InFaultyFolder(target)) {
    return Fail(EINVAL);
  }
  return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("link");
  const std::string target = Absolute(AT_FDCWD, to);
  if (const int error = NameChangeFault(target); error != 0) {
    return Fail(error);
  }
  if (Mode() == "no-links" && InFaultyFolder(target)) {
    return Fail(EPERM);
  }
  return real(from, to);
}

int unlink(const char* name) {
  static const auto real = Real<int (*)(const char*)>("unlink");
  const std::string path = Absolute(AT_FDCWD, name);
  if (const int error = NameChangeFault(path); error != 0) {
    return Fail(error);
  }
  if (Mode() == "sticky" && InFaultyFolder(path)) {
    return Fail(EPERM);
  }
  return real(name);
}

int unlinkat(int dir, const char* name, int flags) {
  static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  const std::string path = Absolute(dir, name);
  if (const int error = NameChangeFault(path); error != 0) {
    return Fail(error);
  }
  if (Mode() == "sticky" && InFaultyFolder(path)) {
    return Fail(EPERM);
  }
  return real(dir, name, flags);
}

// Present in every process that carries this library, so a test can tell it was preloaded.
int brixel_file_faults_preloaded() {
  return 1;
}

}  // extern "C"
