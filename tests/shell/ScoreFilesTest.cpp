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

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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
    EXPECT_EQ(ReadText(file), std::string(HighScoreFileHeader) + "\nnormal\tAda\t3\t0\t500\t2026-12-17\n");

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
  EXPECT_EQ(ReadText(file), std::string(HighScoreFileHeader) + "\nnormal\tBob\t3\t0\t950\t2026-12-17\n" +
                                "normal\tAda\t4\t0\t900\t2025-03-14\n" +
                                "speed-2\tGrace\t3\t2\t700\t2025-03-15\n" +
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
  EXPECT_NE(ReadText(folder.path() / HighScoreFileName).find("speed-5\tLogin\t"), std::string::npos);

  // Meanwhile another game wrote a better entry: the rename finds ours where it now stands.
  ScoreKeeper other(folder.path().string());
  ASSERT_EQ(other.Record(SpeedCategory(5), SpeedEntry("Other", 900)).rank, 1);
  const ScoreOutcome renamed = keeper.Rename(SpeedCategory(5), entry, "Ada Lovelace");

  EXPECT_EQ(renamed.rank, 2);
  const std::string text = ReadText(folder.path() / HighScoreFileName);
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
    const HighScoreReading reading = ParseHighScores(ReadText(folder.path() / HighScoreFileName));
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
    const std::string text = ReadText(folder.path() / HighScoreFileName);
    ASSERT_TRUE(text == wholeTexts[0] || text == wholeTexts[1])
        << "round " << round << ": " << text.size() << " bytes";
  }
  // What the kills left behind is never read as the table.
  ScoreKeeper keeper(folderPath);
  EXPECT_TRUE(keeper.Read().tell.empty());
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
