// Benchmarks of the board's rules on a full 12 x 18 board, each beside the cost of copying the board's bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "model/Board.h"
#include "model/Game.h"
#include "model/GameState.h"

namespace {

constexpr int Cells = BoardRows * BoardColumns;
using Cells216 = std::array<char, Cells>;

// CPU time of this thread, so that other work on a busy machine does not count against either figure.
double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The floor: copying the board's 216 bytes once, in ns.
double CopyFloorNs() {
  Cells216 from{};
  Cells216 to{};
  constexpr int rounds = 1'000'000;
  const double start = ThreadCpuNs();
  for (int i = 0; i < rounds; ++i) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), Cells);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return (ThreadCpuNs() - start) / rounds;
}

// Runs body once per iteration and reports its ns per call beside the floor, measured right after it in the
// same run, and their ratio.
template <typename Body>
void MeasureAgainstFloor(benchmark::State& state, Body body) {
  const double start = ThreadCpuNs();
  for (auto _ : state) {
    body();
  }
  const double perCall = (ThreadCpuNs() - start) / static_cast<double>(state.iterations());
  const double floor = CopyFloorNs();
  state.counters["ns_per_call"] = perCall;
  state.counters["floor_ns"] = floor;
  state.counters["x_floor"] = perCall / floor;
}

// A board where nothing touches its own colour ('b' and 'c' alternate), with the cells of a group of 'a'.
template <typename InGroup>
Cells216 BoardWithGroup(InGroup inGroup) {
  Cells216 cells{};
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      cells[r * BoardColumns + c] = inGroup(r, c) ? 'a' : (r + c) % 2 == 0 ? 'b' : 'c';
    }
  }
  return cells;
}

void Load(const Cells216& cells) {
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      Board[r][c] = cells[r * BoardColumns + c];
    }
  }
}

// Each call first puts the group back, so the figure is restore + removal; BM_RestoreBoard shows the first.
void RunRemoval(benchmark::State& state, const Cells216& cells, int row, int column) {
  Board.Resize(BoardRows, BoardColumns);
  MeasureAgainstFloor(state, [&] {
    Load(cells);
    benchmark::DoNotOptimize(RemoveGroupAt(row, column));
  });
}

void BM_CopyBoardBytes(benchmark::State& state) {
  Cells216 from{};
  Cells216 to{};
  MeasureAgainstFloor(state, [&] {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), Cells);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyBoardBytes);

void BM_RestoreBoard(benchmark::State& state) {
  const Cells216 cells = BoardWithGroup([](int, int) { return false; });
  Board.Resize(BoardRows, BoardColumns);
  MeasureAgainstFloor(state, [&] {
    Load(cells);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_RestoreBoard);

void BM_RemoveGroupAt_Pair(benchmark::State& state) {
  RunRemoval(state, BoardWithGroup([](int r, int c) { return c == 9 && (r == 5 || r == 6); }), 5, 9);
}
BENCHMARK(BM_RemoveGroupAt_Pair);

void BM_RemoveGroupAt_100(benchmark::State& state) {
  RunRemoval(state, BoardWithGroup([](int r, int c) { return r < 10 && c < 10; }), 4, 4);
}
BENCHMARK(BM_RemoveGroupAt_100);

void BM_RemoveGroupAt_216(benchmark::State& state) {
  RunRemoval(state, BoardWithGroup([](int, int) { return true; }), 6, 9);
}
BENCHMARK(BM_RemoveGroupAt_216);

void BM_CountRemovableCells(benchmark::State& state) {
  std::srand(1);
  DealBoard(4, BoardRows, BoardColumns);
  MeasureAgainstFloor(state, [] { benchmark::DoNotOptimize(CountRemovableCells()); });
}
BENCHMARK(BM_CountRemovableCells);

// A normal game of 300 removals, each at the first cell with a move; a board that sticks is dealt afresh
// before the game could end, so the history reaches 300 moves across many levels and deals.
constexpr int UndoMoves = 300;

void PlayLongGame(Game& game) {
  std::srand(3);
  game.StartNormal();
  for (int moves = 0; moves < UndoMoves;) {
    for (int cell = 0; cell < Cells; ++cell) {
      if (HasSameNeighbour(cell / BoardColumns, cell % BoardColumns)) {
        game.PressOnBoard(cell / BoardColumns, cell % BoardColumns, 0);
        ++moves;
        break;
      }
    }
    if (BoardIsStuck()) {
      DealBoard(CurrentLevel(), BoardRows, BoardColumns);
    }
    game.AfterPress(0);
  }
}

// Each iteration undoes the whole game back to its deal and redoes it to the end: 600 calls, reported per
// call beside the floor (a copy of the board's bytes), against the goal of 1 ms a call.
void BM_UndoRedo300MoveGame(benchmark::State& state) {
  Game game;
  PlayLongGame(game);
  const double start = ThreadCpuNs();
  for (auto _ : state) {
    while (game.Undo()) {
    }
    while (game.Redo()) {
    }
  }
  const double perCall = (ThreadCpuNs() - start) / (static_cast<double>(state.iterations()) * 2 * UndoMoves);
  const double floor = CopyFloorNs();
  state.counters["ns_per_call"] = perCall;
  state.counters["floor_ns"] = floor;
  state.counters["x_floor"] = perCall / floor;
  state.counters["goal_ns"] = 1e6;
}
BENCHMARK(BM_UndoRedo300MoveGame);

}  // namespace

BENCHMARK_MAIN();
