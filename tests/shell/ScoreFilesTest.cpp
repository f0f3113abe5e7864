// The score and choices files on a real file system: bad files moved aside and told once, a fresh table
// after them, stray temporary files ignored, an unwritable folder lived with, two games ending at once both
// kept, and a write killed at any moment leaving a whole file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/HighScoreFile.h"
#include "model/PlayerName.h"
#include "shell/ChoicesFile.h"
#include "shell/FileStore.h"
#include "shell/ScoreKeeper.h"
#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using kernel_testing::ScratchFolder;

HighScoreEntry Entry(const std::string& name, int score) {
  return HighScoreEntry{name, 3, 0, score, "2026-12-17"};
}

// A speed game's entry, which names its starting level.
HighScoreEntry SpeedEntry(const std::string& name, int score) {
  return HighScoreEntry{name, 3, 2, score, "2026-12-17"};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in the folder that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) {
      names.push_back(name);
    }
  }
  return names;
}

struct BadFile {
  const char* what;
  std::function<void(const fs::path&)> plant;
};

const std::vector<BadFile>& BadScoreFiles() {
  static const std::vector<BadFile> files = {
      {"truncated in its first line", [](const fs::path& p) { WriteText(p, "brixel-highsc"); }},
      {"another version",
       [](const fs::path& p) { WriteText(p, "brixel-highscores 2\nnormal\tAda\t4\t0\t9\t2025-01-01\n"); }},
      {"a line longer than any file of ours",
       [](const fs::path& p) {
         WriteText(p, "brixel-highscores 1\n" + std::string(MaxOwnFileBytes + 10, 'x'));
       }},
      {"binary",
       [](const fs::path& p) {
         WriteText(p, std::string("\x7f"
                                  "ELF\x02\x01\x01\0\0\0",
                                  10));
       }},
      {"empty", [](const fs::path& p) { WriteText(p, ""); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  return files;
}

TEST(ScoreFileTest, ABadFileIsMovedAsideToldOnceAndAFreshTableStarts) {
  for (const BadFile& bad : BadScoreFiles()) {
    SCOPED_TRACE(bad.what);
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / HighScoreFileName;
    bad.plant(file);
    ScoreKeeper keeper(folder.path().string());

    const ScoreOutcome outcome = keeper.Record(NormalCategory, Entry("Ada", 500));

    EXPECT_EQ(outcome.tell.size(), 1u);
    EXPECT_EQ(NamesStartingWith(folder.path(), "highscores.txt.unreadable-").size(), 1u);
    EXPECT_EQ(outcome.rank, 1);
    EXPECT_EQ(kernel_testing::file_text(file),
              std::string(HighScoreFileHeader) + "\nnormal\tAda\t3\t0\t500\t2026-12-17\n");

    // The same trouble again in this run: moved aside again, but the player was told already.
    fs::remove(file);
    bad.plant(file);
    EXPECT_TRUE(keeper.Record(NormalCategory, Entry("Bob", 400)).tell.empty());
    EXPECT_EQ(NamesStartingWith(folder.path(), "highscores.txt.unreadable-").size(), 2u);
  }
}

TEST(ScoreFileTest, RoundTripsAndKeepsBadLinesOut) {
  ScratchFolder folder;
  const fs::path file = folder.path() / HighScoreFileName;
  WriteText(file, std::string(HighScoreFileHeader) + "\nnormal\tAda\t4\t0\t900\t2025-03-14\n" +
                      "normal\tBroken line\n" + "speed-2\tGrace\t3\t2\t700\t2025-03-15\n" +
                      "future-mode\tLin\t2\t0\t50\t2025-03-16\n");
  ScoreKeeper keeper(folder.path().string());

  const ScoreOutcome outcome = keeper.Record(NormalCategory, Entry("Bob", 950));

  EXPECT_EQ(outcome.rank, 1);
  EXPECT_TRUE(outcome.tell.empty());
  EXPECT_EQ(outcome.book.Table(SpeedCategory(2)).entries.size(), 1u);
  // The unknown category is kept, the bad line is not.
  EXPECT_EQ(kernel_testing::file_text(file),
            std::string(HighScoreFileHeader) + "\nnormal\tBob\t3\t0\t950\t2026-12-17\n" +
                "normal\tAda\t4\t0\t900\t2025-03-14\n" + "speed-2\tGrace\t3\t2\t700\t2025-03-15\n" +
                "future-mode\tLin\t2\t0\t50\t2025-03-16\n");
  EXPECT_EQ(keeper.Read().book.Table(NormalCategory).entries.size(), 2u);
}

TEST(ScoreFileTest, ALeftoverTemporaryFileIsIgnored) {
  ScratchFolder folder;
  WriteText(folder.path() / ".highscores.txt.4242.tmp",
            "brixel-highscores 1\nnormal\tGhost\t9\t0\t99999\t2025-01-01\n");
  ScoreKeeper keeper(folder.path().string());

  const ScoreOutcome outcome = keeper.Record(NormalCategory, Entry("Ada", 10));

  EXPECT_EQ(outcome.rank, 1);
  EXPECT_EQ(outcome.book.Table(NormalCategory).entries.size(), 1u);
}

TEST(ScoreFileTest, TheEntryIsOnDiskUnderTheDefaultNameBeforeAnyDialogAndRenamedAfter) {
  ScratchFolder folder;
  ScoreKeeper keeper(folder.path().string());
  const HighScoreEntry entry = SpeedEntry("Login", 300);
  ASSERT_EQ(keeper.Record(SpeedCategory(5), entry).rank, 1);
  EXPECT_NE(kernel_testing::file_text(folder.path() / HighScoreFileName).find("speed-5\tLogin\t"),
            std::string::npos);

  // Meanwhile another game wrote a better entry: the rename finds ours where it now stands.
  ScoreKeeper other(folder.path().string());
  ASSERT_EQ(other.Record(SpeedCategory(5), SpeedEntry("Other", 900)).rank, 1);
  const ScoreOutcome renamed = keeper.Rename(SpeedCategory(5), entry, "Ada Lovelace");

  EXPECT_EQ(renamed.rank, 2);
  const std::string text = kernel_testing::file_text(folder.path() / HighScoreFileName);
  EXPECT_NE(text.find("speed-5\tAda Lovelace\t"), std::string::npos);
  EXPECT_EQ(text.find("Login"), std::string::npos);
}

TEST(ScoreFileTest, AnUnwritableFolderIsToldOnceAndTheSessionKeepsItsEntries) {
  ScratchFolder folder;
  // A file where the folder should be: nothing can be made or written under it, even by root.
  WriteText(folder.path() / "not-a-folder", "");
  ScoreKeeper keeper((folder.path() / "not-a-folder" / "brixel").string());

  const ScoreOutcome first = keeper.Record(NormalCategory, Entry("Ada", 500));
  const ScoreOutcome second = keeper.Record(NormalCategory, Entry("Bob", 700));
  const ScoreOutcome renamed = keeper.Rename(NormalCategory, Entry("Bob", 700), "Bea");

  EXPECT_EQ(first.tell.size(), 1u);
  EXPECT_TRUE(second.tell.empty());
  EXPECT_EQ(second.rank, 1);
  ASSERT_EQ(renamed.book.Table(NormalCategory).entries.size(), 2u);
  EXPECT_EQ(renamed.book.Table(NormalCategory).entries[0].name, "Bea");
  EXPECT_EQ(keeper.Read().book.Table(NormalCategory).entries.size(), 2u);
}

// Two games ending together, each in its own process, started at the same moment: both entries stay.
TEST(ScoreFileTest, TwoGamesEndingTogetherBothKeepTheirEntries) {
  for (int round = 0; round < 100; ++round) {
    ScratchFolder folder;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> games;
    for (int game = 0; game < 2; ++game) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(start[1]);
        char go = 0;
        (void)!::read(start[0], &go, 1);
        ScoreKeeper keeper(folder.path().string());
        const ScoreOutcome outcome =
            keeper.Record(NormalCategory, Entry(game == 0 ? "First" : "Second", 100 + game));
        ::_exit(outcome.rank > 0 && outcome.tell.empty() ? 0 : 1);
      }
      games.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);  // both games start now
    for (const pid_t pid : games) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    const HighScoreReading reading =
        ParseHighScores(kernel_testing::file_text(folder.path() / HighScoreFileName));
    ASSERT_EQ(reading.book.Table(NormalCategory).entries.size(), 2u) << "round " << round;
  }
}

// A game killed at a random moment while it writes the table leaves the old table or the new one.
TEST(ScoreFileTest, AWriteKilledAtAnyMomentLeavesAWholeFile) {
  ScratchFolder folder;
  const std::string folderPath = folder.path().string();
  HighScoreBook small;
  HighScoreBook full;
  for (int rank = 0; rank < HighScoreRanks; ++rank) {
    InsertEntry(full.TableFor(NormalCategory),
                Entry(std::string(MaxNameCharacters, 'a' + rank), 1000 - rank));
  }
  InsertEntry(small.TableFor(NormalCategory), Entry("Ada", 5));
  const std::vector<std::string> wholeTexts = {FormatHighScores(small), FormatHighScores(full)};
  std::string reason;
  ASSERT_TRUE(ReplaceOwnFile(folderPath, HighScoreFileName, wholeTexts[0], reason)) << reason;

  std::mt19937 random(20261217);
  for (int round = 0; round < 200; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int write = 0;; ++write) {
        std::string ignored;
        ReplaceOwnFile(folderPath, HighScoreFileName, wholeTexts[write % 2], ignored);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string text = kernel_testing::file_text(folder.path() / HighScoreFileName);
    ASSERT_TRUE(text == wholeTexts[0] || text == wholeTexts[1])
        << "round " << round << ": " << text.size() << " bytes";
  }
  // What the kills left behind is never read as the table.
  ScoreKeeper keeper(folderPath);
  EXPECT_TRUE(keeper.Read().tell.empty());
}

// Another game holds the lock (a child process here): this game waits at most about two seconds, tells the
// player once, keeps the entry, and writes it at the next visit after the lock is free.
TEST(ScoreFileTest, ALockHeldElsewhereCostsAtMostTwoSecondsAndTheEntryFollowsLater) {
  ScratchFolder folder;
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    FolderLock lock(folder.path().string(), HighScoreLockName, 0);
    (void)!::write(ready[1], lock.Locked() ? "y" : "n", 1);
    char go = 0;
    (void)!::read(release[0], &go, 1);
    ::_exit(0);
  }
  char locked = 0;
  ASSERT_EQ(::read(ready[0], &locked, 1), 1);
  ASSERT_EQ(locked, 'y');
  ScoreKeeper keeper(folder.path().string());

  const auto start = std::chrono::steady_clock::now();
  const ScoreOutcome first = keeper.Record(NormalCategory, Entry("Ada", 500));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
  ASSERT_EQ(first.tell.size(), 1u);
  EXPECT_TRUE(first.tell[0].starts_with("Another Brixel is saving its scores")) << first.tell[0];
  EXPECT_EQ(first.rank, 1);
  EXPECT_FALSE(fs::exists(folder.path() / HighScoreFileName));
  // The name dialog's rename of the kept entry does not wait a second time.
  const auto beforeRename = std::chrono::steady_clock::now();
  EXPECT_EQ(keeper.Rename(NormalCategory, Entry("Ada", 500), "Ada L").rank, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - beforeRename, std::chrono::milliseconds(1000));

  // A close (the window's, or SIGTERM's, which arrives as one) or a quit asked for meanwhile ends the wait at
  // once and is left for the message loop.
  for (const UINT asked : {WM_CLOSE, WM_QUIT}) {
    SCOPED_TRACE(asked == WM_CLOSE ? "WM_CLOSE" : "WM_QUIT");
    if (asked == WM_CLOSE) {
      PostMessageA(NULL, WM_CLOSE, 0, 0);
    } else {
      PostQuitMessage(0);
    }
    const auto beforeClose = std::chrono::steady_clock::now();
    const ScoreOutcome closing = keeper.Record(NormalCategory, Entry("Bob", 400));
    EXPECT_LT(std::chrono::steady_clock::now() - beforeClose, std::chrono::milliseconds(1000));
    EXPECT_TRUE(closing.tell.empty());
    MSG left{};
    EXPECT_TRUE(PeekMessageA(&left, NULL, 0, 0, PM_REMOVE) && left.message == asked);
  }

  (void)!::write(release[1], "x", 1);
  ::waitpid(holder, nullptr, 0);
  const ScoreOutcome shown = keeper.Read();
  EXPECT_TRUE(shown.tell.empty());
  const HighScoreReading onDisk =
      ParseHighScores(kernel_testing::file_text(folder.path() / HighScoreFileName));
  ASSERT_EQ(onDisk.book.Table(NormalCategory).entries.size(), 2u);
  EXPECT_EQ(onDisk.book.Table(NormalCategory).entries[0].name, "Ada L");
  for (const int end : {ready[0], ready[1], release[0], release[1]}) {
    ::close(end);
  }
}

// What stands where the lock file goes: a link is never followed (its target is not made), and a lock file
// that cannot be opened is told once; the scores are still written.
TEST(ScoreFileTest, ALockFileThatCannotBeOpenedIsToldOnceAndNeverFollowed) {
  struct Plant {
    const char* what;
    std::function<void(const fs::path& lock, const fs::path& outside)> plant;
  };
  const std::vector<Plant> plants = {
      {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
      {"a link to nothing outside",
       [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside, lock); }},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.what);
    ScratchFolder folder;
    const fs::path outside = folder.path() / "outside";
    fs::create_directory(folder.path() / "game");
    plant.plant(folder.path() / "game" / HighScoreLockName, outside);
    ScoreKeeper keeper((folder.path() / "game").string());

    const ScoreOutcome first = keeper.Record(NormalCategory, Entry("Ada", 500));
    const ScoreOutcome second = keeper.Record(NormalCategory, Entry("Bob", 400));

    ASSERT_EQ(first.tell.size(), 1u);
    EXPECT_NE(first.tell[0].find(HighScoreLockName), std::string::npos) << first.tell[0];
    EXPECT_TRUE(second.tell.empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_EQ(keeper.Read().book.Table(NormalCategory).entries.size(), 2u);
  }
}

// A score or choices file that is a link (a dotfile manager's) is written through: the target is replaced in
// its own folder and the link stays. A link to nothing or a loop is told once and nothing is written.
TEST(ScoreFileTest, ALinkedFileIsWrittenThroughAndABrokenLinkIsToldOnce) {
  ScratchFolder folder;
  const fs::path game = folder.path() / "game";
  const fs::path dotfiles = folder.path() / "dotfiles";
  fs::create_directory(game);
  fs::create_directory(dotfiles);
  WriteText(dotfiles / "scores", std::string(HighScoreFileHeader) + "\nnormal\tAda\t4\t0\t900\t2025-03-14\n");
  fs::create_symlink(dotfiles / "scores", game / HighScoreFileName);
  fs::create_symlink("../dotfiles/choices", game / ChoicesFileName);
  WriteText(dotfiles / "choices", "");

  ScoreKeeper keeper(game.string());
  EXPECT_EQ(keeper.Record(NormalCategory, Entry("Bob", 950)).rank, 1);
  ChoicesFile(game.string()).Save(Choices{2, false, 4, 10, "Ada"});

  EXPECT_TRUE(fs::is_symlink(game / HighScoreFileName));
  EXPECT_TRUE(fs::is_symlink(game / ChoicesFileName));
  EXPECT_EQ(ParseHighScores(kernel_testing::file_text(dotfiles / "scores"))
                .book.Table(NormalCategory)
                .entries.size(),
            2u);
  std::string tell;
  EXPECT_EQ(ChoicesFile(game.string()).Load(tell), (Choices{2, false, 4, 10, "Ada"}));
  EXPECT_EQ(NamesStartingWith(dotfiles, ".").size(), 0u);

  struct Broken {
    const char* what;
    std::function<void()> plant;
    const char* word;
  };
  const std::vector<Broken> broken = {
      {"a link to nothing", [&] { fs::create_symlink(dotfiles / "gone", game / HighScoreFileName); },
       "link to nothing"},
      {"a loop of links",
       [&] {
         fs::create_symlink(game / "b", game / HighScoreFileName);
         fs::create_symlink(game / HighScoreFileName, game / "b");
       },
       "loop"},
  };
  for (const Broken& link : broken) {
    SCOPED_TRACE(link.what);
    fs::remove(game / HighScoreFileName);
    fs::remove(game / "b");
    link.plant();
    ScoreKeeper another(game.string());
    const ScoreOutcome first = another.Record(NormalCategory, Entry("Cy", 300));
    const ScoreOutcome second = another.Record(NormalCategory, Entry("Di", 200));
    ASSERT_EQ(first.tell.size(), 1u);
    EXPECT_NE(first.tell[0].find(link.word), std::string::npos) << first.tell[0];
    EXPECT_TRUE(second.tell.empty());
    EXPECT_TRUE(fs::is_symlink(game / HighScoreFileName));
    EXPECT_FALSE(fs::exists(dotfiles / "gone"));
  }
}

// Files saved by editors that start UTF-8 with a byte-order mark read as the same files without it.
TEST(ScoreFileTest, ALeadingByteOrderMarkIsDroppedInBothFiles) {
  ScratchFolder folder;
  const std::string bom = "\xEF\xBB\xBF";
  WriteText(folder.path() / HighScoreFileName,
            bom + std::string(HighScoreFileHeader) + "\nnormal\tAda\t4\t0\t900\t2025-03-14\n");
  WriteText(folder.path() / ChoicesFileName, bom + FormatChoices(Choices{1, false, 3, 5, "Ada"}));

  ScoreKeeper keeper(folder.path().string());
  const ScoreOutcome shown = keeper.Read();
  std::string tell;
  const Choices choices = ChoicesFile(folder.path().string()).Load(tell);

  EXPECT_TRUE(shown.tell.empty());
  EXPECT_EQ(shown.book.Table(NormalCategory).entries.size(), 1u);
  EXPECT_TRUE(tell.empty()) << tell;
  EXPECT_EQ(choices, (Choices{1, false, 3, 5, "Ada"}));
  EXPECT_TRUE(NamesStartingWith(folder.path(), "highscores.txt.unreadable").empty());
}

TEST(ChoicesFileTest, ChoicesRoundTripAndABadFileIsMovedAsideWithOneSentence) {
  ScratchFolder folder;
  ChoicesFile file(folder.path().string());
  std::string tell;
  EXPECT_EQ(file.Load(tell), Choices{});
  EXPECT_TRUE(tell.empty());
  EXPECT_TRUE(fs::is_empty(folder.path()));  // reading makes nothing

  const Choices chosen{2, false, 4, 10, "Ada"};
  file.Save(chosen);
  EXPECT_EQ(ChoicesFile(folder.path().string()).Load(tell), chosen);

  WriteText(folder.path() / ChoicesFileName, "brixel-choices 9\ntileset=apples\n");
  EXPECT_EQ(ChoicesFile(folder.path().string()).Load(tell), Choices{});
  EXPECT_FALSE(tell.empty());
  EXPECT_EQ(NamesStartingWith(folder.path(), "choices.txt.unreadable-").size(), 1u);
}

}  // namespace
