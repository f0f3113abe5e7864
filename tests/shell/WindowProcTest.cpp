// The main window's procedure on SDL's dummy drivers: which press lands where, the menu commands, paint, size
// and close, checked on the game state, the music output and the window's client pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "platform/gdi/objects.h"
#include "platform/resources/resources.h"
#include "platform/sound/player.h"
#include "platform/user/window.h"
#include "platform/winapi.h"
#include "presentation/BackBuffer.h"
#include "presentation/Layout.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"
#include "shell/GameCourse.h"
#include "shell/KeptChoices.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommand.h"
#include "shell/Records.h"
#include "shell/Sound.h"
#include "shell/SpokenPlay.h"
#include "testing/input/test_input.h"
#include "tests/model/BoardText.h"

namespace {

constexpr std::uint32_t Green = 0x00FF00;

std::filesystem::path RunFolder() {
  const char* runDir = std::getenv("BRIXEL_RUN_DIR");
  return runDir != nullptr ? runDir : BRIXEL_BUILD_RUN_DIR;
}

// The game's window, opened the way start-up opens it. The class can be registered once per process, so every
// test of a run shares the one window.
HWND GameWindow() {
  static HWND window = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HWND created = NULL;
    return InitMainWindow(NULL, "BrixelWindowProcTest", SW_SHOWDEFAULT, created) ? created : NULL;
  }();
  return window;
}

LRESULT Press(HWND window, int x, int y) {
  return SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// A press that ends a game with points: its entry is recorded (in the test's own home folder), then the name
// dialog and the table open. A player presses Escape at each: a timer, which fires only while a dialog's loop
// waits (the test itself never waits for messages), types it.
LRESULT PressEndingTheGame(HWND window, int x, int y) {
  constexpr UINT_PTR EscapeTimer = 99;
  SetTimer(window, EscapeTimer, 5,
           [](HWND dialogOwner, UINT, UINT_PTR, DWORD) { brixel::sdl::inject_key(dialogOwner, VK_ESCAPE); });
  const LRESULT result = Press(window, x, y);
  KillTimer(window, EscapeTimer);
  return result;
}

LRESULT Command(HWND window, WPARAM id) {
  return SendMessageA(window, WM_COMMAND, id, 0);
}

// Tiles of two colours alternating like a chessboard: no tile touches its own colour, so no press removes
// anything, and the corner holds a tile, so the board is stuck rather than cleared.
void FillStuckBoard() {
  SetChessboard('d', 'e');
}

bool BoardHolds(char code) {
  const BoardText board = ReadBoard();
  return std::any_of(board.begin(), board.end(),
                     [&](const std::string& row) { return row.find(code) != std::string::npos; });
}

// A fresh deal for a level: full, and only of the colours that level uses.
testing::AssertionResult IsFreshDeal(int level) {
  const BoardText board = ReadBoard();
  const char last = static_cast<char>('a' + TileColoursForLevel(level) - 1);
  const bool fresh =
      board.size() == static_cast<size_t>(BoardRows) &&
      std::all_of(board.begin(), board.end(), [&](const std::string& row) {
        return row.size() == static_cast<size_t>(BoardColumns) &&
               std::all_of(row.begin(), row.end(), [&](char code) { return code >= 'a' && code <= last; });
      });
  if (fresh) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "not a fresh deal for level " << level << ": "
                                     << testing::PrintToString(board);
}

std::vector<std::uint32_t> ClientPixels(HWND window) {
  const auto& pixels = brixel::user::find_window(window)->client_pixels;
  return {pixels.begin(), pixels.end()};
}

std::uint32_t ClientPixel(HWND window, int x, int y) {
  const brixel::gdi::Surface& surface = brixel::user::find_window(window)->client;
  return surface.pixels[static_cast<size_t>(y) * surface.stride + x] & 0xFFFFFF;
}

// Covers the client area in green through a context of its own, so any drawing by the game shows.
void PaintClientGreen(HWND window) {
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &client, green);
  DeleteObject(green);
  ReleaseDC(window, dc);
}

bool ClientIsGreen(HWND window) {
  const std::vector<std::uint32_t> pixels = ClientPixels(window);
  return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == Green; });
}

// Every board cell on screen shows the middle of its tile's picture: the board in Board was drawn.
void ExpectBoardDrawn(HWND window) {
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardColumns; ++c) {
      const char code = Board[r][c];
      ASSERT_TRUE(code >= 'a' && code <= 'f');
      const brixel::gdi::Surface* picture = brixel::gdi::bitmap_surface(TilePictures[code - 'a']);
      ASSERT_NE(picture, nullptr);
      const int half = CellWidth / 2;
      const std::uint32_t expected =
          picture->pixels[static_cast<size_t>(half) * picture->stride + half] & 0xFFFFFF;
      const int x = c * CellWidth + half;
      const int y = (BoardRows - 1 - r) * CellHeight + half;
      ASSERT_EQ(ClientPixel(window, x, y), expected) << "cell row " << r << ", column " << c;
    }
  }
}

// The sound icon on screen is exactly `picture`.
void ExpectSoundIconShows(HWND window, HBITMAP picture) {
  const brixel::gdi::Surface* icon = brixel::gdi::bitmap_surface(picture);
  ASSERT_NE(icon, nullptr);
  const int top = ButtonRowTop();
  for (int y = 0; y < icon->height; ++y) {
    for (int x = 0; x < icon->width; ++x) {
      ASSERT_EQ(ClientPixel(window, SoundIconLeft + x, top + y),
                icon->pixels[static_cast<size_t>(y) * icon->stride + x] & 0xFFFFFF)
          << "sound icon pixel " << x << "," << y;
    }
  }
}

// The items of a radio group that carry a mark, in the group's order.
std::vector<UINT> MarkedItems(HWND window, std::span<const UINT> group) {
  std::vector<UINT> marked;
  for (const UINT id : group) {
    if ((GetMenuState(GetMenu(window), id, MF_BYCOMMAND) & MF_CHECKED) != 0) {
      marked.push_back(id);
    }
  }
  return marked;
}

constexpr UINT TileSetItems[] = {TileSetSpheres, TileSetApples, TileSetOriginal};
constexpr UINT SoundItems[] = {SoundOn, SoundOff};

// Removes everything waiting in the queue, dispatching all but WM_QUIT, and hands back the quit messages. A
// paint that never validates the window would come back for ever, so the count is bounded.
std::vector<MSG> TakeQueue() {
  std::vector<MSG> quits;
  MSG message;
  for (int taken = 0; PeekMessageA(&message, NULL, 0, 0, PM_REMOVE); ++taken) {
    if (taken == 50) {
      ADD_FAILURE() << "the queue never empties; message " << message.message << " keeps coming";
      break;
    }
    if (message.message == WM_QUIT) {
      quits.push_back(message);
    } else {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return quits;
}

class WindowProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = GameWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(chdir(RunFolder().c_str()), 0) << "no run folder at " << RunFolder();
    ASSERT_TRUE(std::filesystem::exists("music.mod")) << "the assets are not built in " << RunFolder();
    ReleasePictures();
    LoadTileSet(Spheres);
    // Music off and its output closed: a test that wants it playing starts it.
    StopMusic();
    SetLevel(3);
    ResetScore();
    AddToScore(100);
    FillBoard('f');
    // A normal game under way, the speed settings at their defaults, nothing shown beside the board.
    CurrentGame = Game();
    PlayerChoices = Choices{};
    MarkChoices(window_);
    SceneNotice = BoardNotice{};
    TakeQueue();
  }

  void TearDown() override {
    StopMusic();
    TakeQueue();
  }

  // Level, score, sound and board exactly as SetUp left them.
  void ExpectUntouched(const BoardText& boardBefore) {
    EXPECT_STREQ(LevelDigit, "3");
    EXPECT_STREQ(ScoreText, "0000100");
    EXPECT_EQ(SoundFlag, 0);
    EXPECT_FALSE(brixel::sound::output_is_open());
    EXPECT_EQ(ReadBoard(), boardBefore);
  }

  HWND window_ = NULL;
};

enum class Hit { Nothing, Board, Sound, NewGame, SpeedGame };

struct PressCase {
  int x;
  int y;
  int cell;  // 48: Spheres, 33: Original, chosen from the menu just before the press
  Hit hit;
  int row;  // for board presses, the cell the press must land on
  int column;
};

const char* HitName(Hit hit) {
  switch (hit) {
    case Hit::Nothing:
      return "nothing";
    case Hit::Board:
      return "board";
    case Hit::Sound:
      return "sound button";
    case Hit::NewGame:
      return "new-game button";
    case Hit::SpeedGame:
      return "speed-game button";
  }
  return "?";
}

// 48-pixel cells: the board is x 0..863, y 0..575, the button row starts at y 586.
// 33-pixel cells: the board is x 0..593, y 0..395, the button row starts at y 406.
// Every button bound is strict, so a press on a button's edge misses it.
const PressCase PressCases[] = {
    {0, 0, 48, Hit::Board, 11, 0},
    {47, 47, 48, Hit::Board, 11, 0},
    {48, 48, 48, Hit::Board, 10, 1},
    {863, 575, 48, Hit::Board, 0, 17},
    {500, 300, 48, Hit::Board, 5, 10},
    {864, 10, 48, Hit::Nothing, 0, 0},
    {10, 576, 48, Hit::Nothing, 0, 0},
    {10, 585, 48, Hit::Nothing, 0, 0},
    // The coordinates are unsigned: 65535 is far right or far below, never -1 on the board's first cell.
    {65535, 10, 48, Hit::Nothing, 0, 0},
    {10, 65535, 48, Hit::Nothing, 0, 0},
    {65535, 65535, 48, Hit::Nothing, 0, 0},
    {401, 587, 48, Hit::Sound, 0, 0},
    {447, 633, 48, Hit::Sound, 0, 0},
    {400, 610, 48, Hit::Nothing, 0, 0},
    {448, 610, 48, Hit::Nothing, 0, 0},
    {424, 586, 48, Hit::Nothing, 0, 0},
    {424, 634, 48, Hit::Nothing, 0, 0},
    {31, 587, 48, Hit::NewGame, 0, 0},
    {107, 623, 48, Hit::NewGame, 0, 0},
    {30, 600, 48, Hit::Nothing, 0, 0},
    {108, 600, 48, Hit::Nothing, 0, 0},
    {60, 586, 48, Hit::Nothing, 0, 0},
    {60, 624, 48, Hit::Nothing, 0, 0},
    {121, 587, 48, Hit::SpeedGame, 0, 0},
    {209, 623, 48, Hit::SpeedGame, 0, 0},
    {120, 600, 48, Hit::Nothing, 0, 0},
    {210, 600, 48, Hit::Nothing, 0, 0},
    {150, 586, 48, Hit::Nothing, 0, 0},
    {150, 624, 48, Hit::Nothing, 0, 0},
    {0, 0, 33, Hit::Board, 11, 0},
    {33, 33, 33, Hit::Board, 10, 1},
    {593, 395, 33, Hit::Board, 0, 17},
    {594, 10, 33, Hit::Nothing, 0, 0},
    {10, 396, 33, Hit::Nothing, 0, 0},
    {863, 575, 33, Hit::Nothing, 0, 0},
    {401, 407, 33, Hit::Sound, 0, 0},
    {432, 438, 33, Hit::Sound, 0, 0},
    {400, 420, 33, Hit::Nothing, 0, 0},
    {433, 420, 33, Hit::Nothing, 0, 0},
    {416, 406, 33, Hit::Nothing, 0, 0},
    {416, 439, 33, Hit::Nothing, 0, 0},
    {424, 610, 33, Hit::Nothing, 0, 0},  // the sound button of 48-pixel cells
    {31, 407, 33, Hit::NewGame, 0, 0},
    {107, 443, 33, Hit::NewGame, 0, 0},
    {30, 420, 33, Hit::Nothing, 0, 0},
    {108, 420, 33, Hit::Nothing, 0, 0},
    {60, 406, 33, Hit::Nothing, 0, 0},
    {60, 444, 33, Hit::Nothing, 0, 0},
    {121, 407, 33, Hit::SpeedGame, 0, 0},
    {150, 600, 33, Hit::Nothing, 0, 0},  // the speed-game button of 48-pixel cells
};

TEST_F(WindowProcTest, EachPressLandsOnTheAreaUnderIt) {
  for (const PressCase& press : PressCases) {
    SCOPED_TRACE(testing::Message() << "press at " << press.x << "," << press.y << " with " << press.cell
                                    << "-pixel cells should hit " << HitName(press.hit));
    // Board presses run twice, with the cell's same-coloured partner beside it and then above or below it,
    // on a board where nothing else can be removed: a press on any other cell scores nothing.
    const int partnerRuns = press.hit == Hit::Board ? 2 : 1;
    for (int run = 0; run < partnerRuns; ++run) {
      ASSERT_NO_FATAL_FAILURE(SetUp());
      Command(window_, press.cell == 33 ? TileSetOriginal : TileSetSpheres);
      ASSERT_EQ(CellWidth, press.cell);
      if (press.hit == Hit::Board) {
        FillStuckBoard();
        Board[press.row][press.column] = 'f';
        if (run == 0) {
          Board[press.row][press.column < BoardColumns - 1 ? press.column + 1 : press.column - 1] = 'f';
        } else {
          Board[press.row < BoardRows - 1 ? press.row + 1 : press.row - 1][press.column] = 'f';
        }
      }
      // Otherwise the board is all one colour, so a press that wrongly reached it would clear it all.
      const BoardText before = ReadBoard();

      // A board press leaves the stuck board around the pair: the game ends there.
      EXPECT_EQ(press.hit == Hit::Board ? PressEndingTheGame(window_, press.x, press.y)
                                        : Press(window_, press.x, press.y),
                0);

      switch (press.hit) {
        case Hit::Nothing:
          ExpectUntouched(before);
          break;
        case Hit::Board:
          EXPECT_STREQ(ScoreText, "0000104") << "a pair scores 2 x 2";
          EXPECT_STREQ(LevelDigit, "3");
          EXPECT_EQ(SoundFlag, 0);
          EXPECT_FALSE(BoardHolds('f')) << "the pair is gone";
          break;
        case Hit::Sound:
          EXPECT_EQ(SoundFlag, 1);
          EXPECT_TRUE(brixel::sound::output_is_open());
          EXPECT_STREQ(LevelDigit, "3");
          EXPECT_STREQ(ScoreText, "0000100");
          EXPECT_EQ(ReadBoard(), before);
          break;
        case Hit::NewGame:
          EXPECT_STREQ(LevelDigit, "1");
          EXPECT_STREQ(ScoreText, "0000000");
          EXPECT_TRUE(IsFreshDeal(1));
          EXPECT_EQ(SoundFlag, 0);
          break;
        case Hit::SpeedGame:
          EXPECT_EQ(CurrentGame.Kind(), GameKind::Speed);
          EXPECT_STREQ(LevelDigit, "1");
          EXPECT_STREQ(ScoreText, "0000000");
          EXPECT_EQ(SceneNotice.cover, NoticeLine{NoticeKind::ClickToStart});
          break;
      }
      TearDown();
    }
  }
}

TEST_F(WindowProcTest, ThePressesOfTheSoundButtonSwitchTheMusicOffAndOn) {
  EXPECT_EQ(Press(window_, 424, 610), 0);
  EXPECT_EQ(SoundFlag, 1);
  EXPECT_TRUE(brixel::sound::output_is_open());
  EXPECT_EQ(Press(window_, 424, 610), 0);
  EXPECT_EQ(SoundFlag, 0);
  EXPECT_FALSE(brixel::sound::output_is_open());
}

// Any press ends with the level check and a redraw, whatever it hit.
TEST_F(WindowProcTest, EveryPressChecksForAClearedBoard) {
  struct Case {
    const char* what;
    void (*setUp)();
    int x, y;
    const char* level;
    const char* score;
  };
  const Case cases[] = {
      {"a press on nothing with the board already empty", [] { FillBoard('0'); }, 700, 620, "4", "0005100"},
      {"a press between the speed-game button and the text with the board empty", [] { FillBoard('0'); }, 215,
       600, "4", "0005100"},
      {"the press that removes the last pair", [] { SetLowerRows({"bb"}); }, 10, 570, "4", "0005104"},
      {"a press on nothing with a stuck board", FillStuckBoard, 215, 600, "3", "0000100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(SetUp());
    c.setUp();
    const BoardText before = ReadBoard();
    PaintClientGreen(window_);

    EXPECT_EQ(std::string(c.level) == "3" ? PressEndingTheGame(window_, c.x, c.y) : Press(window_, c.x, c.y),
              0);

    EXPECT_STREQ(LevelDigit, c.level);
    EXPECT_STREQ(ScoreText, c.score);
    if (std::string(c.level) == "4") {
      EXPECT_TRUE(IsFreshDeal(4));
      EXPECT_EQ(SceneNotice.banner, (NoticeLine{NoticeKind::LevelReached, 4}));
      SendMessageA(window_, WM_TIMER, BannerTimerId, 0);  // the moment over the board goes
      ExpectBoardDrawn(window_);
    } else {
      EXPECT_EQ(ReadBoard(), before);
      EXPECT_FALSE(ClientIsGreen(window_)) << "the press redraws the scene";
    }
    TearDown();
  }
}

TEST_F(WindowProcTest, StartNormalGameDealsLevelOneAndDrawsIt) {
  PaintClientGreen(window_);
  // The high word (1 when the command comes from an accelerator) does not matter.
  Command(window_, MAKEWPARAM(StartNormalGame, 1));
  EXPECT_STREQ(LevelDigit, "1");
  EXPECT_STREQ(ScoreText, "0000000");
  EXPECT_TRUE(IsFreshDeal(1));
  ExpectBoardDrawn(window_);
}

TEST_F(WindowProcTest, ATileSetFromTheMenuChangesTheCellsAndIsDrawnAtOnce) {
  struct Case {
    MenuCommand command;
    int cell;
  };
  // Each from the one before, starting from Spheres.
  const Case cases[] = {
      {TileSetOriginal, 33}, {TileSetApples, 48}, {TileSetOriginal, 33}, {TileSetSpheres, 48}};
  FillStuckBoard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    PaintClientGreen(window_);
    Command(window_, c.command);
    EXPECT_EQ(CellWidth, c.cell);
    EXPECT_EQ(CellHeight, c.cell);
    const brixel::gdi::Surface* tile = brixel::gdi::bitmap_surface(TilePictures[0]);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->width, c.cell);
    // What a press hits must be what the screen shows: the new cells are on screen before the next press.
    ExpectBoardDrawn(window_);
  }
  EXPECT_STREQ(LevelDigit, "3");
  EXPECT_STREQ(ScoreText, "0000100");
}

TEST_F(WindowProcTest, SoundCommandsActOnlyWhenTheyChangeSomething) {
  struct Case {
    const char* what;
    unsigned char flag;  // before the command
    bool playing;        // whether the output is open before it
    MenuCommand command;
    unsigned char flagAfter;
    bool playingAfter;
  };
  // The flag alone decides: a command that agrees with it leaves even a mismatched output alone.
  const Case cases[] = {
      {"off while on", 1, true, SoundOff, 0, false},
      {"off while off", 0, true, SoundOff, 0, true},
      {"on while off", 0, false, SoundOn, 1, true},
      {"on while on", 1, false, SoundOn, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(SetUp());
    if (c.playing) {
      StartMusic(window_);
      ASSERT_TRUE(brixel::sound::output_is_open());
    }
    SoundFlag = c.flag;
    PaintClientGreen(window_);

    Command(window_, c.command);

    EXPECT_EQ(SoundFlag, c.flagAfter);
    EXPECT_EQ(brixel::sound::output_is_open(), c.playingAfter);
    ExpectSoundIconShows(window_, c.flagAfter != 0 ? SoundOnPicture : SoundOffPicture);
    TearDown();
  }
}

TEST_F(WindowProcTest, MusicThatCannotStartIsReportedAndLeavesTheSoundOff) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("brixel-window-proc-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  ASSERT_EQ(chdir(scratch.c_str()), 0);
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Case cases[] = {
      {"the Sound On command", WM_COMMAND, SoundOn, 0},
      {"the sound button", WM_LBUTTONDOWN, 0, MAKELPARAM(424, 610)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key waits in the desktop's queue until the message box runs its loop and takes it as its OK.
    brixel::sdl::inject_key(window_, VK_RETURN);
    SendMessageA(window_, c.message, c.wParam, c.lParam);
    EXPECT_EQ(SoundFlag, 0);
    MSG key;
    EXPECT_FALSE(PeekMessageA(&key, NULL, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) << "no message box took the key";
    TakeQueue();
  }
  ASSERT_EQ(chdir(RunFolder().c_str()), 0);
  std::filesystem::remove_all(scratch);
}

// A sound output that cannot be had, clicked on: the icon answers the click at once, then turns off when the
// layer tells the window the device is gone, with one line on standard error and no message box.
TEST_F(WindowProcTest, AnOutputThatCannotOpenTurnsTheIconOffWithoutABox) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  // A box would take this key as its OK; nothing should.
  brixel::sdl::inject_key(window_, VK_RETURN);
  EXPECT_EQ(Press(window_, 424, 610), 0);
  EXPECT_EQ(SoundFlag, 1) << "the icon answers the click before the device opens";
  EXPECT_FALSE(brixel::sound::output_is_open());
  bool told = false;
  bool keyLeft = false;
  MSG message;
  for (int taken = 0; taken < 50 && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE); ++taken) {
    told = told || (message.message == WM_DEVICECHANGE && message.wParam == DBT_DEVICEREMOVECOMPLETE);
    keyLeft = keyLeft || message.message == WM_KEYDOWN;
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) {
      DispatchMessageA(&message);
    }
  }
  const std::string said = testing::internal::GetCapturedStderr();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(told) << "no WM_DEVICECHANGE came";
  EXPECT_TRUE(keyLeft) << "a message box took the key";
  EXPECT_EQ(SoundFlag, 0);
  ExpectSoundIconShows(window_, SoundOffPicture);
  EXPECT_EQ(MarkedItems(window_, SoundItems), std::vector<UINT>{SoundOff}) << "the menu agrees with the icon";
  EXPECT_NE(said.find("sound output could not be opened"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A start takes every kept choice at once, as the last run left them: the tile set, the speed settings and
// the sound. With the sound left off, the flag, the icon and the menu say off from the first frame, so the
// first press of the sound button turns the music on rather than "off" again.
TEST_F(WindowProcTest, AStartAppliesTheKeptChoicesAndShowsThemTrue) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome == nullptr) {
    GTEST_SKIP() << "XDG_CONFIG_HOME is not set: run through ctest, which gives the test a home of its own";
  }
  struct Case {
    const char* choices;  // the file's lines after its format line
    int cell;
    UINT setMark;
    unsigned char flag;
    UINT soundMark;
    UINT levelMark, timeMark;
  };
  const Case cases[] = {
      {"tileset=apples\nsound=off\nspeed-level=3\nspeed-time=5\n", 48, TileSetApples, 0, SoundOff,
       SpeedLevel3, SpeedTime5Min},
      {"tileset=original\nsound=off\n", 33, TileSetOriginal, 0, SoundOff, SpeedLevel1, SpeedTime2Min},
      {"tileset=original\nsound=on\nspeed-level=6\nspeed-time=1\n", 33, TileSetOriginal, 1, SoundOn,
       SpeedLevel6, SpeedTime1Min},
  };
  const std::filesystem::path folder = std::filesystem::path(configHome) / "brixel";
  std::filesystem::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    ASSERT_NO_FATAL_FAILURE(SetUp());
    std::ofstream(folder / "choices.txt") << ChoicesFileHeader << "\n" << c.choices;
    SoundFlag = 1;  // as every run starts: the flag's first value is "on"
    PaintClientGreen(window_);

    EXPECT_EQ(StartWithKeptChoices(window_), "");
    ShowGame(window_);

    EXPECT_EQ(CellWidth, c.cell);
    EXPECT_EQ(SoundFlag, c.flag);
    EXPECT_EQ(brixel::sound::output_is_open(), c.flag == 1);
    ExpectSoundIconShows(window_, c.flag == 1 ? SoundOnPicture : SoundOffPicture);
    EXPECT_EQ(MarkedItems(window_, TileSetItems), std::vector<UINT>{c.setMark});
    EXPECT_EQ(MarkedItems(window_, SoundItems), std::vector<UINT>{c.soundMark});
    const UINT levels[] = {SpeedLevel1, SpeedLevel2, SpeedLevel3, SpeedLevel4, SpeedLevel5, SpeedLevel6};
    const UINT times[] = {SpeedTime1Min, SpeedTime2Min, SpeedTime5Min, SpeedTime10Min};
    EXPECT_EQ(MarkedItems(window_, levels), std::vector<UINT>{c.levelMark});
    EXPECT_EQ(MarkedItems(window_, times), std::vector<UINT>{c.timeMark});

    // The sound button's first press turns the sound to the other state, whichever it was.
    Press(window_, SoundIconLeft + c.cell / 2, ButtonRowTop() + c.cell / 2);
    EXPECT_EQ(SoundFlag, c.flag == 1 ? 0 : 1);
    TearDown();
  }
  std::filesystem::remove(folder / "choices.txt");
}

// The tile set's and the sound's radio dots follow every change: the menu, the sound button, and the sound
// output coming back or going away (WM_DEVICECHANGE).
TEST_F(WindowProcTest, TheTileSetAndSoundMarksFollowEveryChange) {
  EXPECT_EQ(MarkedItems(window_, TileSetItems), std::vector<UINT>{TileSetSpheres});
  EXPECT_EQ(MarkedItems(window_, SoundItems), std::vector<UINT>{SoundOff});
  struct Step {
    const char* what;
    void (*act)(HWND window);
    UINT setMark;
    UINT soundMark;
  };
  const Step steps[] = {
      {"Apple Logos", [](HWND w) { Command(w, TileSetApples); }, TileSetApples, SoundOff},
      {"Sound On", [](HWND w) { Command(w, SoundOn); }, TileSetApples, SoundOn},
      {"the sound button", [](HWND w) { Press(w, SoundIconLeft + 24, ButtonRowTop() + 24); }, TileSetApples,
       SoundOff},
      {"the sound button again", [](HWND w) { Press(w, SoundIconLeft + 24, ButtonRowTop() + 24); },
       TileSetApples, SoundOn},
      {"Original Brixel Graphics", [](HWND w) { Command(w, TileSetOriginal); }, TileSetOriginal, SoundOn},
      {"Sound Off", [](HWND w) { Command(w, SoundOff); }, TileSetOriginal, SoundOff},
      {"the output comes back with the music",
       [](HWND w) {
         StartMusic(w);  // behind the menu's back, as the output's keeper does
         SendMessageA(w, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
       },
       TileSetOriginal, SoundOn},
      {"the output goes away",
       [](HWND w) {
         StopMusic();
         SendMessageA(w, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
       },
       TileSetOriginal, SoundOff},
      {"Colored Spheres", [](HWND w) { Command(w, TileSetSpheres); }, TileSetSpheres, SoundOff},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(window_);
    EXPECT_EQ(MarkedItems(window_, TileSetItems), std::vector<UINT>{step.setMark});
    EXPECT_EQ(MarkedItems(window_, SoundItems), std::vector<UINT>{step.soundMark});
    ExpectSoundIconShows(window_, step.soundMark == SoundOn ? SoundOnPicture : SoundOffPicture);
  }
}

// Each item on the menu bar is one of the game's commands, and each command is on the menu: a command added
// to one and not the other fails here (and one without a case in the window procedure fails the build).
TEST(MenuCommands, TheMenuOffersExactlyTheGamesCommands) {
  const brixel::resources::Menu* menu = brixel::resources::find_menu("Menu");
  ASSERT_NE(menu, nullptr);
  std::vector<int> offered;
  const auto collect = [&](const auto& self, std::span<const brixel::resources::MenuItem> items) -> void {
    for (const brixel::resources::MenuItem& item : items) {
      if (item.is_popup()) {
        self(self, item.children);
      } else if (!item.is_separator()) {
        offered.push_back(item.id);
      }
    }
  };
  collect(collect, menu->items);
  std::vector<int> commands(std::begin(AllMenuCommands), std::end(AllMenuCommands));
  std::sort(offered.begin(), offered.end());
  std::sort(commands.begin(), commands.end());
  std::vector<int> withoutCommand, notOffered;
  std::set_difference(offered.begin(), offered.end(), commands.begin(), commands.end(),
                      std::back_inserter(withoutCommand));
  std::set_difference(commands.begin(), commands.end(), offered.begin(), offered.end(),
                      std::back_inserter(notOffered));
  EXPECT_EQ(withoutCommand, std::vector<int>{}) << "on the menu, but not in shell/MenuCommand.h";
  EXPECT_EQ(notOffered, std::vector<int>{}) << "in shell/MenuCommand.h, but not on the menu";
}

// View Highscores opens the tables and Esc closes them; the game under way is left as it was.
TEST_F(WindowProcTest, ViewHighscoresOpensTheTablesAndLeavesTheGame) {
  const BoardText before = ReadBoard();
  brixel::sdl::inject_key(window_, VK_ESCAPE);
  Command(window_, ViewHighscores);
  MSG left;
  EXPECT_FALSE(PeekMessageA(&left, NULL, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) << "no dialog took the key";
  ExpectUntouched(before);
  EXPECT_TRUE(TakeQueue().empty()) << "no quit";
}

// Each speed setting moves its group's radio mark and nothing else: the game under way goes on untouched.
TEST_F(WindowProcTest, SpeedSettingsMoveTheirRadioMarks) {
  const UINT levels[] = {SpeedLevel1, SpeedLevel2, SpeedLevel3, SpeedLevel4, SpeedLevel5, SpeedLevel6};
  const UINT times[] = {SpeedTime1Min, SpeedTime2Min, SpeedTime5Min, SpeedTime10Min};
  const auto checked = [&](std::span<const UINT> group) { return MarkedItems(window_, group); };
  EXPECT_EQ(checked(levels), std::vector<UINT>{SpeedLevel1}) << "level 1 by default";
  EXPECT_EQ(checked(times), std::vector<UINT>{SpeedTime2Min}) << "2 minutes by default";
  struct Case {
    MenuCommand command;
    int level, minutes;
    UINT levelMark, timeMark;
  };
  const Case cases[] = {
      {SpeedLevel4, 4, 2, SpeedLevel4, SpeedTime2Min},   {SpeedTime10Min, 4, 10, SpeedLevel4, SpeedTime10Min},
      {SpeedLevel6, 6, 10, SpeedLevel6, SpeedTime10Min}, {SpeedTime1Min, 6, 1, SpeedLevel6, SpeedTime1Min},
      {SpeedTime5Min, 6, 5, SpeedLevel6, SpeedTime5Min}, {SpeedLevel1, 1, 5, SpeedLevel1, SpeedTime5Min},
  };
  const BoardText before = ReadBoard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Command(window_, c.command);
    EXPECT_EQ(PlayerChoices.speedLevel, c.level);
    EXPECT_EQ(PlayerChoices.speedMinutes, c.minutes);
    EXPECT_EQ(checked(levels), std::vector<UINT>{c.levelMark});
    EXPECT_EQ(checked(times), std::vector<UINT>{c.timeMark});
    ExpectUntouched(before);
  }
}

// The middle of the top-left cell, away from the cover's words: light grey while the cover hides the tiles.
bool BoardCoveredOnScreen(HWND window) {
  return ClientPixel(window, CellWidth / 2, CellHeight / 2) == 0xC0C0C0;
}

// Start Speed Game deals the chosen level under a cover with the score at 0; the first press on the board
// only uncovers it and starts the clock, whose timer is set for the text's next change.
TEST_F(WindowProcTest, ASpeedGameStartsCoveredAndTheFirstPressStartsTheClock) {
  Command(window_, SpeedLevel4);
  Command(window_, SpeedTime5Min);
  Command(window_, StartSpeedGame);
  EXPECT_STREQ(LevelDigit, "4");
  EXPECT_STREQ(ScoreText, "0000000");
  EXPECT_TRUE(IsFreshDeal(4));
  EXPECT_EQ(SceneNotice, (BoardNotice{.clock = "5:00",
                                      .cover = {NoticeKind::ClickToStart},
                                      .coverDetail = {NoticeKind::SpeedLevelAndTime, 4, 5}}));
  EXPECT_TRUE(BoardCoveredOnScreen(window_));
  EXPECT_FALSE(CurrentGame.MsUntilRepaint(GetTickCount()).has_value()) << "no timer before the clock runs";

  const BoardText dealt = ReadBoard();
  Press(window_, 10, 10);
  EXPECT_EQ(ReadBoard(), dealt) << "the uncovering press removes nothing";
  EXPECT_EQ(SceneNotice.cover, NoticeLine{});
  EXPECT_EQ(SceneNotice.clock, "5:00");
  EXPECT_FALSE(BoardCoveredOnScreen(window_));
  ExpectBoardDrawn(window_);
  EXPECT_TRUE(CurrentGame.MsUntilRepaint(GetTickCount()).has_value());

  // A normal game ends it, unrecorded, and its clock with it.
  Command(window_, StartNormalGame);
  EXPECT_EQ(CurrentGame.Kind(), GameKind::Normal);
  EXPECT_EQ(SceneNotice, BoardNotice{});
  EXPECT_FALSE(CurrentGame.TakeFinished().has_value());
}

// Minimised, unfocused or with the menu open, a running speed game stops its clock and hides the board; a
// press resumes it, and a normal game is never paused.
TEST_F(WindowProcTest, ASpeedGamePausesUnderACoverAndAPressResumesIt) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {"minimised", WM_SIZE, SIZE_MINIMIZED},
      {"focus lost", WM_ACTIVATE, WA_INACTIVE},
      {"the menu opened", WM_ENTERMENULOOP, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(SetUp());
    SendMessageA(window_, c.message, c.wParam, 0);
    EXPECT_EQ(SceneNotice.cover, NoticeLine{}) << "a normal game has nothing to pause";

    Command(window_, StartSpeedGame);
    Press(window_, 10, 10);
    ASSERT_EQ(SceneNotice.cover, NoticeLine{});
    const BoardText before = ReadBoard();
    SendMessageA(window_, c.message, c.wParam, 0);
    EXPECT_EQ(SceneNotice.cover, NoticeLine{NoticeKind::Paused});
    EXPECT_TRUE(BoardCoveredOnScreen(window_));
    EXPECT_FALSE(CurrentGame.MsUntilRepaint(GetTickCount()).has_value()) << "no timer while paused";

    Press(window_, 10, 10);
    EXPECT_EQ(ReadBoard(), before) << "the resuming press removes nothing";
    EXPECT_EQ(SceneNotice.cover, NoticeLine{});
    ExpectBoardDrawn(window_);
    TearDown();
  }
}

// The game closed while the name dialog is open: the entry is already on disk under the default name, and the
// close still ends the program.
TEST_F(WindowProcTest, ClosingTheGameDuringTheNameDialogKeepsTheEntryUnderTheDefaultName) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome == nullptr) {
    GTEST_SKIP() << "XDG_DATA_HOME is not set: run through ctest, which gives the test a home of its own";
  }
  FillStuckBoard();
  Board[BoardRows - 1][0] = Board[BoardRows - 1][1] = 'f';
  AddToScore(900000);  // above anything an earlier test of this run recorded: the entry takes rank 1
  constexpr UINT_PTR CloseTimer = 98;
  SetTimer(window_, CloseTimer, 5,
           [](HWND window, UINT, UINT_PTR, DWORD) { brixel::sdl::inject_close(window); });
  Press(window_, 10, 10);
  KillTimer(window_, CloseTimer);

  EXPECT_FALSE(TakeQueue().empty()) << "the close still quits";
  std::ifstream file(std::string(dataHome) + "/brixel/highscores.txt");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("normal\t" + DefaultPlayerName() + "\t3\t0\t900104\t"), std::string::npos)
      << text.str();
}

// A normal game whose last pair goes leaving a stuck board is over: the line says so, and presses on the
// board change nothing until a new game.
TEST_F(WindowProcTest, AStuckNormalGameIsOverAndLaterPressesDoNothing) {
  // A pair on the top row: nothing falls when it goes, so the rest stays stuck.
  FillStuckBoard();
  Board[BoardRows - 1][0] = Board[BoardRows - 1][1] = 'f';
  PressEndingTheGame(window_, 10, 10);
  EXPECT_STREQ(ScoreText, "0000104");
  ASSERT_TRUE(CurrentGame.IsOver());
  EXPECT_EQ(SceneNotice.line, NoticeLine{NoticeKind::GameOver});

  // Two tiles of a colour side by side again: a press would score them if the game went on.
  // (In a corner: a press on the end's panel over the board's middle starts a new game.)
  Board[0][0] = Board[0][1] = 'f';
  const BoardText stuck = ReadBoard();
  Press(window_, 10, (BoardRows - 1) * 48 + 10);
  EXPECT_EQ(ReadBoard(), stuck);
  EXPECT_STREQ(ScoreText, "0000104");
  EXPECT_EQ(SceneNotice.line, NoticeLine{NoticeKind::GameOver});

  Command(window_, StartNormalGame);
  EXPECT_FALSE(CurrentGame.IsOver());
  EXPECT_EQ(SceneNotice.line, NoticeLine{});
}

// The cleared board's moment: the line names the new level and the bonus until the next press.
TEST_F(WindowProcTest, AClearedBoardSaysItsLevelAndBonusUntilTheNextPress) {
  SetLowerRows({"bb"});
  Press(window_, 10, 570);
  EXPECT_STREQ(LevelDigit, "4");
  EXPECT_EQ(SceneNotice.line, (NoticeLine{NoticeKind::LevelCleared, 4}));
  Press(window_, 700, 620);
  EXPECT_EQ(SceneNotice.line, NoticeLine{});
}

// The About box shows the version and closes on Enter (its Close Window button) and on Esc.
TEST_F(WindowProcTest, AboutOpensAndClosesOnEnterAndEsc) {
  for (const unsigned key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    // The key waits in the desktop's queue until the dialog runs its loop and takes it.
    brixel::sdl::inject_key(window_, key);
    Command(window_, About);
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, NULL, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) << "no dialog took the key";
    EXPECT_TRUE(TakeQueue().empty()) << "no quit";
  }
}

// Exit, the close box and the window's end all quit with 0; the window stays until the process ends.
TEST_F(WindowProcTest, ExitCloseAndDestroyPostAQuitOfZero) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {{"Exit", WM_COMMAND, Exit}, {"WM_CLOSE", WM_CLOSE, 0}, {"WM_DESTROY", WM_DESTROY, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SendMessageA(window_, c.message, c.wParam, 0), 0);
    EXPECT_TRUE(IsWindow(window_));
    const std::vector<MSG> quits = TakeQueue();
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].wParam, 0u);
  }
}

TEST_F(WindowProcTest, PaintDrawsTheWholeSceneAndValidates) {
  FillStuckBoard();
  PaintClientGreen(window_);
  InvalidateRect(window_, NULL, FALSE);
  EXPECT_EQ(SendMessageA(window_, WM_PAINT, 0, 0), 0);
  ExpectBoardDrawn(window_);
  EXPECT_FALSE(brixel::user::find_window(window_)->invalid);
}

// A size notification that came before start-up set the back buffer up must not touch it.
TEST_F(WindowProcTest, SizeBeforeTheBackBufferExistsLeavesItAlone) {
  const BackBuffer game = GameBackBuffer;
  GameBackBuffer = BackBuffer{};
  SendMessageA(window_, WM_SIZE, 0, MAKELPARAM(865, 645));
  const BackBuffer after = GameBackBuffer;
  GameBackBuffer = game;
  EXPECT_EQ(after.window, nullptr);
  EXPECT_EQ(after.backBitmap, nullptr);
  EXPECT_EQ(after.backDC, nullptr);
  EXPECT_EQ(after.clientRect.right, 0);
  EXPECT_EQ(after.clientRect.bottom, 0);
}

}  // namespace

namespace {

LRESULT Key(HWND window, WPARAM key, int times = 1) {
  LRESULT result = 0;
  for (int i = 0; i < times; ++i) {
    result = SendMessageA(window, WM_KEYDOWN, key, 0);
  }
  return result;
}

LRESULT MouseMove(HWND window, int x, int y) {
  return SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// The centre of a board cell of 48-pixel cells, in client pixels.
int CellX(int column) {
  return column * 48 + 24;
}
int CellY(int row) {
  return (BoardRows - 1 - row) * 48 + 24;
}

// The keyboard's cursor from wherever an earlier test left it: shown, at the bottom-left cell.
void CursorToBottomLeft(HWND window) {
  MouseMove(window, 700, 630);  // below the board: no cell pointed at
  Key(window, VK_LEFT, BoardColumns);
  Key(window, VK_DOWN, BoardRows);
}

}  // namespace

// The arrows and W/A/S/D move an outlined cursor that stops at the edges; Space and Enter press its cell as a
// click there would, and the group under it is priced on the status line.
TEST_F(WindowProcTest, KeysMoveTheCursorAndPressItsCellAsAClickWould) {
  FillStuckBoard();
  Board[0][2] = Board[0][3] = 'f';
  MouseMove(window_, 700, 630);
  CursorToBottomLeft(window_);
  ASSERT_EQ(SceneCursor, (BoardCell{0, 0}));
  Key(window_, 'D');
  Key(window_, VK_RIGHT);
  EXPECT_EQ(SceneCursor, (BoardCell{0, 2}));
  EXPECT_EQ(SceneGroupWorth, (NoticeLine{NoticeKind::GroupWorth, 2, 4}));

  // Dark outside, light inside, on the cell's own edge; the tile's middle shows as before.
  const int left = 2 * 48;
  const int top = (BoardRows - 1) * 48;
  EXPECT_EQ(ClientPixel(window_, left, top + 20), 0x000000u);
  EXPECT_EQ(ClientPixel(window_, left + 1, top + 20), 0x000000u);
  EXPECT_EQ(ClientPixel(window_, left + 2, top + 20), 0xFFFFFFu);
  EXPECT_EQ(ClientPixel(window_, left + 47, top + 47), 0x000000u);

  Key(window_, VK_SPACE);
  EXPECT_STREQ(ScoreText, "0000104");
  EXPECT_EQ(Board[0][2], 'e') << "the tile above fell into the gap";
  EXPECT_EQ(SceneCursor, (BoardCell{0, 2})) << "the cursor stays on its cell";

  // Edges: the cursor stops there.
  Key(window_, 'W', BoardRows + 3);
  Key(window_, VK_RIGHT, BoardColumns + 3);
  EXPECT_EQ(SceneCursor, (BoardCell{BoardRows - 1, BoardColumns - 1}));
  Key(window_, 'Q');  // no key of the board's
  EXPECT_EQ(SceneCursor, (BoardCell{BoardRows - 1, BoardColumns - 1}));

  Board[5][5] = Board[6][5] = 'f';
  Key(window_, VK_LEFT, BoardColumns - 1 - 5);
  Key(window_, VK_DOWN, BoardRows - 1 - 5);
  ASSERT_EQ(SceneCursor, (BoardCell{5, 5}));
  Key(window_, VK_RETURN);
  EXPECT_STREQ(ScoreText, "0000108");
}

// With speech on, the cursor says the cell it shows or moves to, and C says where it is; with it off,
// neither.
TEST_F(WindowProcTest, WithSpeechOnTheCursorSaysItsCellAndCSaysWhereItIs) {
  // No service at this address: the words are made and handed over, then dropped.
  setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/brixel-window-proc-speech", 1);
  FillStuckBoard();
  Board[0][1] = Board[1][1] = 'a';
  MouseMove(window_, 700, 630);
  ASSERT_TRUE(FollowSpeechChoice(window_, SpeechChoice::On));
  CursorToBottomLeft(window_);
  EXPECT_EQ(LastSaid(), "yellow star");
  Key(window_, 'C');
  EXPECT_EQ(LastSaid(), "row 1, column 1");
  Key(window_, VK_RIGHT);
  EXPECT_EQ(LastSaid(), "red heart, group of 2, 4 points");
  Key(window_, 'W');
  Key(window_, 'D');
  EXPECT_EQ(LastSaid(), "silver ring");
  Key(window_, 'C');
  EXPECT_EQ(LastSaid(), "row 2, column 3");

  FollowSpeechChoice(window_, SpeechChoice::Off);
  Key(window_, VK_LEFT);
  EXPECT_EQ(LastSaid(), "row 2, column 3") << "a move spoke with speech off";
  EXPECT_EQ(Key(window_, 'C'), 0);
  EXPECT_EQ(LastSaid(), "row 2, column 3");
}

// The mouse over the board hides the cursor and prices the group under the pointer; a lone tile or a place
// off the board prices nothing; a click moves the cursor's cell there.
TEST_F(WindowProcTest, TheMouseHidesTheCursorAndPricesTheGroupUnderIt) {
  FillStuckBoard();
  Board[4][4] = Board[4][5] = Board[5][4] = 'f';
  CursorToBottomLeft(window_);
  ASSERT_TRUE(SceneCursor.has_value());
  MouseMove(window_, CellX(4), CellY(4));
  EXPECT_EQ(SceneCursor, std::nullopt);
  EXPECT_EQ(SceneGroupWorth, (NoticeLine{NoticeKind::GroupWorth, 3, 9}));
  MouseMove(window_, CellX(9), CellY(9));
  EXPECT_EQ(SceneGroupWorth, NoticeLine{});
  MouseMove(window_, CellX(5), CellY(4));
  EXPECT_EQ(SceneGroupWorth, (NoticeLine{NoticeKind::GroupWorth, 3, 9}));
  MouseMove(window_, 700, 630);
  EXPECT_EQ(SceneGroupWorth, NoticeLine{});

  Press(window_, CellX(8), CellY(2));  // a lone tile: nothing goes, the cursor's cell is there now
  Key(window_, VK_UP);                 // shows it where the click was
  EXPECT_EQ(SceneCursor, (BoardCell{2, 8}));
}

// Undo and Redo from the menu restore the board, the score and the level exactly; a speed game has none.
TEST_F(WindowProcTest, UndoAndRedoCommandsGoBackAndForthAndNotInASpeedGame) {
  FillStuckBoard();
  Board[0][0] = Board[0][1] = 'f';
  const BoardText before = ReadBoard();
  Press(window_, CellX(0), CellY(0));
  const BoardText after = ReadBoard();
  ASSERT_STREQ(ScoreText, "0000104");
  Command(window_, Undo);
  EXPECT_EQ(ReadBoard(), before);
  EXPECT_STREQ(ScoreText, "0000100");
  EXPECT_STREQ(LevelDigit, "3");
  Command(window_, Redo);
  EXPECT_EQ(ReadBoard(), after);
  EXPECT_STREQ(ScoreText, "0000104");

  Command(window_, StartSpeedGame);
  Press(window_, 10, 10);
  const BoardText speed = ReadBoard();
  Command(window_, Undo);
  Command(window_, Redo);
  EXPECT_EQ(ReadBoard(), speed);
}

// The end of a normal game: a panel over the board, no cursor; a click on the panel starts a new game.
TEST_F(WindowProcTest, TheEndsPanelShowsOverTheBoardAndAClickOnItStartsANewGame) {
  FillStuckBoard();
  Board[BoardRows - 1][0] = Board[BoardRows - 1][1] = 'f';
  CursorToBottomLeft(window_);
  PressEndingTheGame(window_, 10, 10);
  ASSERT_TRUE(CurrentGame.IsOver());
  EXPECT_EQ(SceneCursor, std::nullopt);
  const RECT panel = SceneEndPanelRect;
  ASSERT_LT(panel.left, panel.right);
  EXPECT_EQ(ClientPixel(window_, panel.left, panel.top), 0x000000u) << "the panel's dark frame";
  EXPECT_EQ(ClientPixel(window_, panel.left + 4, panel.top + 4), 0xFFFFFFu);

  Press(window_, (panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2);
  EXPECT_FALSE(CurrentGame.IsOver());
  EXPECT_STREQ(LevelDigit, "1");
  EXPECT_STREQ(ScoreText, "0000000");
  EXPECT_TRUE(IsFreshDeal(1));
}

// A cleared board's moment shows over the new deal until its one-shot timer ends it.
TEST_F(WindowProcTest, AClearedLevelsMomentEndsWithItsTimer) {
  SetLowerRows({"bb"});
  Press(window_, 10, 570);
  EXPECT_EQ(SceneNotice.banner, (NoticeLine{NoticeKind::LevelReached, 4}));
  EXPECT_EQ(SceneNotice.bannerDetail, (NoticeLine{NoticeKind::Bonus, 5000}));
  SendMessageA(window_, WM_TIMER, BannerTimerId, 0);
  EXPECT_EQ(SceneNotice.banner, NoticeLine{});
  EXPECT_EQ(SceneNotice.line, (NoticeLine{NoticeKind::LevelCleared, 4}));
  ExpectBoardDrawn(window_);
}

namespace {

// Dispatches what waits, shortcut keys first turned into commands, as the game's loop does.
void DispatchWithShortcuts(HWND window) {
  const HACCEL shortcuts = LoadAcceleratorsA(NULL, "Shortcuts");
  MSG message;
  for (int taken = 0; taken < 50 && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE); ++taken) {
    if (message.message == WM_QUIT || TranslateAcceleratorA(window, shortcuts, &message) != 0) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

UINT ItemState(HWND window, UINT command) {
  return GetMenuState(GetMenu(window), command, MF_BYCOMMAND) & MF_GRAYED;
}

}  // namespace

// Undo and Redo are greyed when there is nothing to take back or make again, and always in a speed game;
// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, and Ctrl with W/A/S/D is no cursor key.
TEST_F(WindowProcTest, UndoAndRedoAreGreyedWhenIdleAndTheirShortcutsWork) {
  Command(window_, StartNormalGame);
  EXPECT_EQ(ItemState(window_, Undo), MF_GRAYED);
  EXPECT_EQ(ItemState(window_, Redo), MF_GRAYED);

  FillStuckBoard();
  Board[0][0] = Board[0][1] = 'f';
  Board[0][4] = Board[0][5] = 'f';
  const BoardText dealt = ReadBoard();
  Press(window_, CellX(0), CellY(0));
  const BoardText oneMove = ReadBoard();
  EXPECT_EQ(ItemState(window_, Undo), 0u);
  EXPECT_EQ(ItemState(window_, Redo), MF_GRAYED);

  struct Case {
    const char* what;
    unsigned vk;
    bool shift;
    const BoardText& board;
  } const cases[] = {
      {"Ctrl+Z", 'Z', false, dealt},
      {"Ctrl+Y", 'Y', false, oneMove},
      {"Ctrl+Z again", 'Z', false, dealt},
      {"Ctrl+Shift+Z", 'Z', true, oneMove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brixel::sdl::inject_key_with(window_, c.vk, c.shift, true);
    DispatchWithShortcuts(window_);
    EXPECT_EQ(ReadBoard(), c.board);
  }
  Command(window_, Undo);
  EXPECT_EQ(ItemState(window_, Undo), MF_GRAYED) << "back at the deal";
  EXPECT_EQ(ItemState(window_, Redo), 0u);

  CursorToBottomLeft(window_);
  brixel::sdl::inject_key_with(window_, 'D', false, true);
  DispatchWithShortcuts(window_);
  EXPECT_EQ(SceneCursor, (BoardCell{0, 0})) << "Ctrl+D moves no cursor";

  Command(window_, StartSpeedGame);
  Press(window_, 10, 10);
  Board[0][0] = Board[0][1] = 'f';
  Press(window_, CellX(0), CellY(0));
  EXPECT_EQ(ItemState(window_, Undo), MF_GRAYED) << "no undo in a speed game";
  EXPECT_EQ(ItemState(window_, Redo), MF_GRAYED);
}
