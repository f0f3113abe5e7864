// The write of a full score file (five tables of ten entries, names of 32 characters) with its flushes: the
// game's atomic replace, and a whole game's end through the score keeper (lock, read, merge, write), beside
// the same bytes written by plain calls (a new file, write, fsync, rename, the folder fsynced). Medians of
// rounds that take the three in turn, so they share the machine's load. The folder is made under the one
// given (default: the current one), which should be on the disk the game's data lives on: not tmpfs.
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/HighScoreFile.h"
#include "model/HighScores.h"
#include "shell/FileStore.h"
#include "shell/ScoreKeeper.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rounds = 51;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Every known table full, each name 32 characters long.
HighScoreBook FullBook() {
  HighScoreBook book;
  for (const std::string& category : KnownCategories()) {
    HighScoreTable& table = book.TableFor(category);
    for (int rank = 0; rank < HighScoreRanks; ++rank) {
      char name[40];
      std::snprintf(name, sizeof name, "A player with a long name, no %02d", rank);
      const bool speed = category != NormalCategory;
      table.entries.push_back(HighScoreEntry{name, 6, speed ? 3 : 0, 900000 - rank * 1000, "2025-03-14"});
    }
  }
  return book;
}

// The floor: the same steps with plain calls and nothing else.
bool PlainReplace(const std::string& folder, const std::string& name, const std::string& text) {
  const std::string temporary = folder + "/." + name + ".plain.tmp";
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (file < 0) {
    return false;
  }
  const bool written =
      write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(file) == 0;
  close(file);
  if (!written || rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) {
    return false;
  }
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const bool flushed = directory >= 0 && fsync(directory) == 0;
  if (directory >= 0) {
    close(directory);
  }
  return flushed;
}

bool OnTmpfs(const std::string& path) {
  struct statfs info {};
  constexpr long TmpfsMagic = 0x01021994;
  return statfs(path.c_str(), &info) == 0 && info.f_type == TmpfsMagic;
}

void Line(const char* what, const std::vector<double>& ms, double floor) {
  const double median = Median(ms);
  std::printf("  %-44s %7.3f ms (quickest %.3f, slowest %.3f)   floor %.3f ms   ratio %5.2f\n", what, median,
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), floor,
              floor > 0 ? median / floor : 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = std::string(argc > 1 ? argv[1] : ".") + "/score-write-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("score_write_bench: cannot make a folder");
    return 1;
  }
  const std::string folder = std::filesystem::absolute(pattern).string();
  const std::string text = FormatHighScores(FullBook());

  ScoreKeeper keeper(folder);
  std::vector<double> plainMs, replaceMs, recordMs;
  bool ok = true;
  for (int round = 0; round < Rounds && ok; ++round) {
    Clock::time_point start = Clock::now();
    ok = PlainReplace(folder, "plain.txt", text);
    plainMs.push_back(MsSince(start));

    std::string reason;
    start = Clock::now();
    ok = ok && ReplaceOwnFile(folder, HighScoreFileName, text, reason);
    replaceMs.push_back(MsSince(start));
    if (!ok) {
      std::fprintf(stderr, "score_write_bench: %s\n", reason.c_str());
    }

    // A game's end on the full file just written: the new best of the normal table, written at once.
    const HighScoreEntry entry{"A player with a long name, no 99", 7, 0, 1000000 + round, "2025-03-15"};
    start = Clock::now();
    const ScoreOutcome outcome = keeper.Record(NormalCategory, entry);
    recordMs.push_back(MsSince(start));
    if (outcome.rank != 1 || !outcome.tell.empty()) {
      std::fprintf(stderr, "score_write_bench: the entry did not enter at rank 1 (%d)%s\n", outcome.rank,
                   outcome.tell.empty() ? "" : outcome.tell.front().c_str());
      ok = false;
    }
  }
  const bool inMemory = OnTmpfs(folder);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!ok) {
    return 1;
  }

  const double floor = Median(plainMs);
  std::printf(
      "A full score file (%zu bytes: 5 tables of 10, names of 32 characters) written with its flushes,\n"
      "median of %d, goal <= 5 ms; on %s\n",
      text.size(), Rounds, inMemory ? "tmpfs (in memory: not the figure wanted)" : "a disk");
  Line("plain write + fsync + rename + folder fsync", plainMs, floor);
  Line("the game's atomic replace (ReplaceOwnFile)", replaceMs, floor);
  Line("a game's end: lock, read, merge, replace", recordMs, floor);
  return 0;
}
