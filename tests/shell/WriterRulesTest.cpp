// The rules every writer of the game's files keeps, checked on the calls they make (recorded by the
// file-faults library, preloaded): the temporary file is created new, exclusively and without following a
// link, renamed over the file and the folder flushed after; dead writers' leftovers are removed, never a
// live one's; and when an unreadable file cannot be moved aside, its bytes stay exactly as they were.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/HighScoreFile.h"
#include "platform/kernel/atomic_file.h"
#include "shell/ChoicesFile.h"
#include "shell/FileStore.h"
#include "shell/ScoreKeeper.h"
#include "testing/files/file_faults_preload.h"
#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using kernel_testing::ScratchFolder;

const bool ranAgain = (file_faults::RunAgainPreloaded(BRIXEL_FILE_FAULTS_LIBRARY), true);

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The calls the library recorded meanwhile, one line each.
class CallLog {
 public:
  explicit CallLog(const fs::path& path) : path_(path) { setenv("BRIXEL_FILE_FAULTS_LOG", path_.c_str(), 1); }
  ~CallLog() { unsetenv("BRIXEL_FILE_FAULTS_LOG"); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  // The index of the first line equal to `line` after `from`; -1 when none.
  int Find(const std::string& line, int from = -1) const {
    const std::vector<std::string> lines = Lines();
    for (int i = from + 1; i < static_cast<int>(lines.size()); ++i) {
      if (lines[i] == line) {
        return i;
      }
    }
    return -1;
  }
  std::string All() const {
    std::string all;
    for (const std::string& line : Lines()) {
      all += line + "\n";
    }
    return all;
  }

 private:
  fs::path path_;
};

// The folder behaves as `mode` says (file_faults.cpp) while the object lives.
class FaultyFolder {
 public:
  FaultyFolder(const fs::path& folder, const char* mode) {
    setenv("BRIXEL_FILE_FAULTS_FOLDER", fs::canonical(folder).c_str(), 1);
    setenv("BRIXEL_FILE_FAULTS", mode, 1);
  }
  ~FaultyFolder() {
    unsetenv("BRIXEL_FILE_FAULTS");
    unsetenv("BRIXEL_FILE_FAULTS_FOLDER");
  }
};

class WriterRules : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!file_faults::Preloaded()) {
      GTEST_SKIP() << "the file-faults library (" << BRIXEL_FILE_FAULTS_LIBRARY
                   << ") could not be preloaded: build the file_faults target";
    }
    ASSERT_FALSE(scratch_.path().empty());
    fs::create_directory(folder_);
    folder_ = fs::canonical(folder_);
  }
  std::string Temporary(const std::string& name) const {
    return (folder_ / ("." + name + "." + std::to_string(getpid()) + ".tmp")).string();
  }

  ScratchFolder scratch_;
  fs::path folder_ = scratch_.path() / "folder";
};

struct Writer {
  const char* what;
  const char* name;
  std::function<bool(const fs::path& folder)> write;
};

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"the score file", HighScoreFileName,
       [](const fs::path& folder) {
         ScoreKeeper keeper(folder.string());
         return keeper.Record(NormalCategory, HighScoreEntry{"Ada", 3, 0, 500, "2026-12-17"}).rank == 1;
       }},
      {"the choices file", ChoicesFileName,
       [](const fs::path& folder) {
         ChoicesFile(folder.string()).Save(Choices{2, false, 4, 10, "Ada"});
         return true;
       }},
      {"the platform's font cache", "fonts",
       [](const fs::path& folder) {
         std::string reason;
         return brixel::kernel::replace_file(folder.string(), "fonts", "cache\n", reason);
       }},
  };
  return writers;
}

TEST_F(WriterRules, TheTemporaryFileIsMadeNewWithoutLinksRenamedOverAndTheFolderFlushedAfter) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    WriteText(folder_ / writer.name, "old");
    const CallLog log(scratch_.path() / (std::string(writer.name) + ".log"));
    ASSERT_TRUE(writer.write(folder_));

    const int opened = log.Find("open CREAT,EXCL,NOFOLLOW " + Temporary(writer.name));
    const int renamed =
        log.Find("rename " + Temporary(writer.name) + " " + (folder_ / writer.name).string(), opened);
    const int flushed = log.Find("fsync-folder " + folder_.string(), renamed);
    EXPECT_GE(opened, 0) << log.All();
    EXPECT_GE(renamed, 0) << log.All();
    EXPECT_GE(flushed, 0) << log.All();
    EXPECT_NE(kernel_testing::file_text(folder_ / writer.name), "old");
  }
}

// The writer's temporary name already taken by a file it may not remove (another user's, in a shared sticky
// folder): the write fails rather than go through that file.
TEST_F(WriterRules, ATemporaryNameTakenByAnotherIsNeverWrittenThrough) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    WriteText(Temporary(writer.name), "someone else's");
    {
      const FaultyFolder sticky(folder_, "sticky");
      writer.write(folder_);
    }
    EXPECT_EQ(kernel_testing::file_text(Temporary(writer.name)), "someone else's");
  }
}

TEST_F(WriterRules, LeftoversOfEndedWritersGoAndThoseOfRunningOnesStay) {
  // A writer that ended (a child reaped) and one that runs (this test's own child, asleep).
  const pid_t ended = fork();
  if (ended == 0) {
    _exit(0);
  }
  waitpid(ended, nullptr, 0);
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    const auto leftover = [&](pid_t pid) {
      return folder_ / ("." + std::string(writer.name) + "." + std::to_string(pid) + ".tmp");
    };
    WriteText(leftover(ended), "torn");
    WriteText(leftover(running), "being written");
    WriteText(folder_ / (".someone-elses." + std::to_string(ended) + ".tmp"),
              "not ours");  // another name: another program's

    ASSERT_TRUE(writer.write(folder_));

    EXPECT_FALSE(fs::exists(leftover(ended)));
    EXPECT_EQ(kernel_testing::file_text(leftover(running)), "being written");
    EXPECT_TRUE(fs::exists(folder_ / (".someone-elses." + std::to_string(ended) + ".tmp")));
  }
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
}

// A score file linked into a folder the game cannot write: told once, the target keeps its bytes, and
// nothing is written in the link's place or anywhere else.
TEST_F(WriterRules, ALinkIntoAFolderThatRefusesWritesIsToldOnceAndWrittenNowhereElse) {
  const fs::path dotfiles = scratch_.path() / "dotfiles";
  fs::create_directory(dotfiles);
  const std::string old = std::string(HighScoreFileHeader) + "\nnormal\tAda\t4\t0\t900\t2025-03-14\n";
  WriteText(dotfiles / "scores", old);
  fs::create_symlink(dotfiles / "scores", folder_ / HighScoreFileName);
  const FaultyFolder faulty(dotfiles, "read-only");
  ScoreKeeper keeper(folder_.string());

  const ScoreOutcome first = keeper.Record(NormalCategory, HighScoreEntry{"Bob", 3, 0, 950, "2026-12-17"});
  const ScoreOutcome second = keeper.Record(NormalCategory, HighScoreEntry{"Cy", 3, 0, 940, "2026-12-17"});

  EXPECT_EQ(first.tell.size(), 1u);
  EXPECT_TRUE(second.tell.empty());
  EXPECT_EQ(second.book.Table(NormalCategory).entries.size(), 3u);
  EXPECT_EQ(kernel_testing::file_text(dotfiles / "scores"), old);
  EXPECT_TRUE(fs::is_symlink(folder_ / HighScoreFileName));
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dotfiles)) {
    ++names;
  }
  EXPECT_EQ(names, 1u);
}

// A file that cannot be read, in a folder where it cannot be moved aside: read, told, and left byte for
// byte as it was, however the folder refuses.
TEST_F(WriterRules, AnUnreadableFileThatCannotBeMovedAsideKeepsItsBytes) {
  struct Refusal {
    const char* what;
    const char* mode;
  };
  const std::vector<Refusal> refusals = {
      {"the folder made read-only after the file was there", "read-only"},
      {"the file system made read-only", "read-only-fs"},
      {"a file system without hard links or a rename that keeps the target", "no-links"},
  };
  const std::string unreadable =
      "brixel-highscores 9\nfrom a later version, with its own \xEF\xBB\xBF bytes\n";
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    const fs::path scores = folder_ / HighScoreFileName;
    const fs::path choices = folder_ / ChoicesFileName;
    WriteText(scores, unreadable);
    WriteText(choices, "brixel-choices 9\ntileset=later\n");
    {
      const FaultyFolder faulty(folder_, refusal.mode);
      ScoreKeeper keeper(folder_.string());
      const ScoreOutcome first =
          keeper.Record(NormalCategory, HighScoreEntry{"Ada", 3, 0, 500, "2026-12-17"});
      const ScoreOutcome second =
          keeper.Record(NormalCategory, HighScoreEntry{"Bob", 3, 0, 400, "2026-12-17"});
      EXPECT_EQ(first.tell.size(), 1u);
      EXPECT_EQ(second.book.Table(NormalCategory).entries.size(), 2u);  // the session keeps both

      ChoicesFile file(folder_.string());
      std::string tell;
      EXPECT_EQ(file.Load(tell), Choices{});
      EXPECT_FALSE(tell.empty());
      file.Save(Choices{2, false, 4, 10, "Ada"});
    }
    EXPECT_EQ(kernel_testing::file_text(scores), unreadable);
    EXPECT_EQ(kernel_testing::file_text(choices), "brixel-choices 9\ntileset=later\n");
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
}

}  // namespace
