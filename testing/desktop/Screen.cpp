// What the player sees of the game: buttons, sound icon, message box, the board in the model, memory.
#include "Screen.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "model/Board.h"
#include "presentation/PictureFiles.h"

namespace e2e {

// Reads a BMP from the run folder; the result is empty if the file is missing or is not a 24-bit
// BMP.
Image picture(const std::string& name) {
  return readBmp24((Game::runDirectory() / name).string());
}

TilePictures appleTiles() {
  return tilePictures(Apples);
}

Image soundIcon(const Image& shot, int buttonRowTop) {
  // The icon pictures are 48 px whatever the cells.
  return Game::clientArea(shot, SoundIconX, buttonRowTop, 48, 48);
}

// Counts pixels of the dialog face in a 300×120 area at the window's centre; more than 2000 of its
// 36000 pixels counts as a box. The size check keeps that area inside the image.
bool messageBoxShown(const Image& shot) {
  constexpr std::uint32_t DialogFace = 0xD4D0C8;
  if (shot.width < 300 || shot.height < 120) {
    return false;
  }
  int face = 0;
  for (int y = shot.height / 2 - 60; y < shot.height / 2 + 60; ++y) {
    for (int x = shot.width / 2 - 150; x < shot.width / 2 + 150; ++x) {
      face += shot.at(x, y) == DialogFace ? 1 : 0;
    }
  }
  return face > 2000;
}

int dialogRows(const Image& shot) {
  constexpr std::uint32_t DialogFace = 0xD4D0C8;
  int rows = 0;
  for (int y = MenuStripHeight; y < shot.height; ++y) {
    int face = 0;
    for (int x = 0; x < shot.width; ++x) {
      // The colour is masked to 24 bits. A row counts when at least 100 of its pixels are the
      // face, and rows start below the menu strip.
      face += (shot.at(x, y) & 0xFFFFFF) == DialogFace ? 1 : 0;
    }
    rows += face >= 100 ? 1 : 0;
  }
  return rows;
}

bool isFullBoard(const SeenBoard& board, char last) {
  for (const auto& row : board) {
    for (char code : row) {
      // A '0', a '?' or any code past `last` fails the check; with the default 'c', only 'a' to
      // 'c' pass.
      if (code < 'a' || code > last) {
        return false;
      }
    }
  }
  return true;
}

// An overlap test of half-open boxes, with the cell's top taken from bottom-up rows: row 11,
// column 0, cell 48 spans x 0..48 and y 0..48.
bool PanelBox::coversCell(int row, int column, int cell) const {
  const int cellLeft = column * cell;
  const int cellTop = (Rows - 1 - row) * cell;
  return cellLeft < right && left < cellLeft + cell && cellTop < bottom && top < cellTop + cell;
}

PanelBox endPanel(const Image& shot, int cell) {
  const Image board = Game::clientArea(shot, 0, 0, Columns * cell, Rows * cell);
  // The top byte is masked off, so only the colour decides what counts as black.
  const auto black = [&](int x, int y) { return (board.at(x, y) & 0xFFFFFF) == 0; };
  // Up from the board's middle to the first black pixel: the frame's top (the words are blue). Then along
  // the frame to both its ends; the bottom mirrors the top, the panel being centred.
  const int middleX = board.width / 2;
  int y = board.height / 2;
  while (y > 0 && !black(middleX, y)) {
    --y;
  }
  // No black pixel in the column above the middle means there is no panel, and the empty box is
  // returned.
  if (y == 0) {
    return {};
  }
  int left = middleX;
  while (left > 0 && black(left - 1, y)) {
    --left;
  }
  int right = middleX;
  while (right < board.width && black(right, y)) {
    ++right;
  }
  // `right` is one past the last black pixel. The bottom mirrors the top: on a board 576 high with
  // the frame top at 200, the bottom is 376.
  return {left, y, right, board.height - y};
}

// Takes the board by value and returns the changed copy, so the caller's board is left as it was.
SeenBoard outsidePanel(SeenBoard board, const PanelBox& panel, int cell) {
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      if (panel.coversCell(r, c, cell)) {
        board[r][c] = '0';
      }
    }
  }
  return board;
}

// Takes at least one shot and polls every 30 ms. `wanted` is only called on a shot that is not
// empty.
bool waitForScreen(const Game& game, const std::function<bool(const Image&)>& wanted, Image& shot,
                   int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    shot = game.shot();
    if (!shot.empty() && wanted(shot)) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

// Uses waitForScreen's default timeout, and returns the last shot even when the board never
// filled.
Image dealtShot(const Game& game) {
  Image shot;
  waitForScreen(
      game, [](const Image& seen) { return isFullBoard(Game::readBoard(seen, sphereTiles())); }, shot);
  return shot;
}

// Writes the seen codes, including '0' and '?', straight into the shared model Board, which
// firstGroup and boardFromModel then read.
void loadIntoModel(const SeenBoard& seen) {
  Board.Resize(Rows, Columns);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      Board[r][c] = seen[r][c];
    }
  }
}

// On false, the loops run out, so `row` ends at Rows and `column` at Columns, both past the board.
bool firstGroup(int& row, int& column) {
  for (row = 0; row < Rows; ++row) {
    for (column = 0; column < Columns; ++column) {
      if (HasSameNeighbour(row, column)) {
        return true;
      }
    }
  }
  return false;
}

SeenBoard boardFromModel() {
  SeenBoard board{};
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Columns; ++c) {
      board[r][c] = Board[r][c];
    }
  }
  return board;
}

std::pair<int, int> cellCentre(int row, int column, int cell) {
  // Row 0, column 0 with cell 48 gives (24, 552), because rows count from the bottom.
  return {column * cell + cell / 2, (Rows - 1 - row) * cell + cell / 2};
}

namespace {

// Finds the line that begins with "field:" in /proc/<pid>/status and reads its number in kB. A
// missing process or field gives 0.
long statusKiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      std::istringstream value(line.substr(field.size() + 1));
      long kib = 0;
      value >> kib;
      return kib;
    }
  }
  return 0;
}

}  // namespace

long residentKiB(pid_t pid) {
  return statusKiB(pid, "VmRSS");
}

long peakResidentKiB(pid_t pid) {
  return statusKiB(pid, "VmHWM");
}

}  // namespace e2e
