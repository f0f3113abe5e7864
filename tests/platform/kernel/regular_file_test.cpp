// Reading the game's files safely: only a regular file opens; every other kind is refused with its name.
#include "platform/kernel/regular_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using brixel::kernel::RegularFile;

// A scratch folder for each test, plus a socket that is closed in TearDown if MakeSocket opened
// one.
class RegularFileKinds : public ::testing::Test {
 protected:
  // root_ is empty when the scratch folder could not be made.
  void SetUp() override { ASSERT_FALSE(root_.empty()); }
  void TearDown() override {
    if (socket_ >= 0) {
      close(socket_);
    }
  }
  // A listening-free socket bound to `name` in the folder.
  void MakeSocket(const std::string& name) {
    socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (root_ / name).string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    // The copy includes the terminating zero. The ASSERT above guarantees that the path and its
    // zero fit in sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding creates the socket's entry in the folder at `path`.
    ASSERT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << strerror(errno);
  }

  kernel_testing::ScratchFolder scratch_;
  // scratch_ is declared before root_, so it is built first and root_ copies a path that already
  // exists.
  fs::path root_ = scratch_.path();
  int socket_ = -1;
};

TEST_F(RegularFileKinds, OnlyARegularFileOpensAndEveryOtherKindSaysWhatItIs) {
  std::ofstream(root_ / "regular") << "twelve bytes";
  fs::create_directory(root_ / "directory");
  ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
  MakeSocket("socket");
  // The device case uses /dev/null directly, and a link to it is made below.
  const fs::path device = "/dev/null";
  for (const char* target : {"regular", "directory", "fifo", "socket"}) {
    // Each kind gets a link named "link-to-" plus the kind, so every refusal is also checked
    // through a followed link.
    fs::create_symlink(root_ / target, root_ / (std::string("link-to-") + target));
  }
  fs::create_symlink(device, root_ / "link-to-device");
  // The dangling link points at "nothing", which is never created.
  fs::create_symlink(root_ / "nothing", root_ / "dangling-link");

  const struct {
    const char* what;
    fs::path path;
    const char* reason;  // empty when it opens
    int error;
  } cases[] = {
      {"a regular file", root_ / "regular", "", 0},
      {"a directory", root_ / "directory", "it is a directory, not a regular file", EINVAL},
      {"a FIFO, which would block the opener", root_ / "fifo", "it is a FIFO, not a regular file", EINVAL},
      {"a device", device, "it is a device, not a regular file", EINVAL},
      {"a socket", root_ / "socket", "it is a socket, not a regular file", EINVAL},
      {"a link to a regular file", root_ / "link-to-regular", "", 0},
      {"a link to a directory", root_ / "link-to-directory", "it is a directory, not a regular file", EINVAL},
      {"a link to a FIFO", root_ / "link-to-fifo", "it is a FIFO, not a regular file", EINVAL},
      {"a link to a device", root_ / "link-to-device", "it is a device, not a regular file", EINVAL},
      {"a link to a socket", root_ / "link-to-socket", "it is a socket, not a regular file", EINVAL},
      {"a link to nothing", root_ / "dangling-link", "No such file or directory", ENOENT},
      {"nothing", root_ / "missing", "No such file or directory", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RegularFile file;
    std::string reason;
    int error = 0;
    const bool opened = file.open(c.path.c_str(), reason, &error);
    // A file opens exactly when its expected reason is empty.
    EXPECT_EQ(opened, c.reason[0] == '\0');
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(error, c.error);
    if (opened) {
      // "twelve bytes" is 12 bytes, and both "regular" and "link-to-regular" open that same
      // content.
      EXPECT_EQ(file.size(), 12u);
    }
  }
}

TEST_F(RegularFileKinds, ReadsExactlyWhatIsAskedOrSaysTheFileEndedEarly) {
  std::ofstream(root_ / "regular") << "twelve bytes";
  RegularFile file;
  std::string reason;
  ASSERT_TRUE(file.open((root_ / "regular").c_str(), reason));
  char bytes[6] = {};
  // Offset 7 of "twelve bytes" starts "bytes", and exactly 5 bytes are read. bytes[5] stays zero,
  // so EXPECT_STREQ sees a terminated string.
  ASSERT_TRUE(file.read(7, bytes, 5, reason)) << reason;
  EXPECT_STREQ(bytes, "bytes");
  // Six bytes from offset 7 would need byte 12, one past the 12-byte end, so the read fails.
  EXPECT_FALSE(file.read(7, bytes, 6, reason));
  EXPECT_EQ(reason, "the file ended early");
}

}  // namespace
