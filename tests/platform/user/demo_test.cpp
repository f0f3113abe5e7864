// The demo program on a real X server (Xvfb): a window with a bitmap and blue text, clicks, a message box, a
// clean end on SIGTERM; and its one-line failure with no display at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

bool on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Polls `ready` every 50 ms for up to `limit`.
bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) {
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return ready();
}

// A child process with its own environment, its standard output and error in one file.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env_changes,
        const std::string& out) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      env.emplace_back(*e);
    }
    for (const std::string& change : env_changes) {
      const std::string name = change.substr(0, change.find('=') + 1);
      std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      if (change.back() != '=') {  // "NAME=" removes the variable
        env.push_back(change);
      }
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
      envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      // Politely first, so Xvfb removes its lock file and socket.
      kill(pid_, SIGTERM);
      if (wait_exit(3s) == -1 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }
  pid_t pid() const { return pid_; }
  // The exit status once the child has ended within the limit, else -1.
  int wait_exit(std::chrono::milliseconds limit = 10s) {
    int status = 0;
    eventually([&] { return exited_ = waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
    return exited_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// An Xvfb server on the first display number nobody uses.
class Xvfb {
 public:
  bool start() {
    for (int n = 90; n < 200; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      struct stat st;
      if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) {
        continue;
      }
      // Built this way round because g++ 12 warns falsely (-Wrestrict) on ":" + std::to_string(n).
      display_ = std::to_string(n);
      display_.insert(display_.begin(), ':');
      server_ = std::make_unique<Child>(
          std::vector<std::string>{"Xvfb", display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
          std::vector<std::string>{}, "/dev/null");
      if (eventually([&] { return stat(socket.c_str(), &st) == 0; }, 5s)) {
        return true;
      }
      server_.reset();  // another server took the number meanwhile: try the next
    }
    return false;
  }
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  std::unique_ptr<Child> server_;
};

struct Screenshot {
  int width = 0;
  int height = 0;
  std::string rgb;
  std::uint32_t at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[i])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[i + 1])) << 8) |
           static_cast<unsigned char>(rgb[i + 2]);
  }
};

std::string run_and_read(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, n);
    }
    pclose(pipe);
  }
  return out;
}

// The whole screen through ImageMagick, as binary PPM.
Screenshot screenshot(const std::string& display) {
  Screenshot shot;
  const std::string ppm =
      run_and_read("import -display " + display + " -window root -depth 8 ppm:- 2>/dev/null");
  std::istringstream header(ppm);
  std::string magic;
  int max = 0;
  header >> magic >> shot.width >> shot.height >> max;
  if (magic != "P6" || max != 255 || shot.width <= 0 || shot.height <= 0) {
    return Screenshot{};
  }
  const auto start = static_cast<size_t>(header.tellg()) + 1;
  shot.rgb = ppm.substr(start);
  if (shot.rgb.size() < static_cast<size_t>(shot.width) * shot.height * 3) {
    return Screenshot{};
  }
  return shot;
}

bool is_blue_ink(std::uint32_t px) {
  const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return b > 150 && r < 100 && g < 100;
}

TEST(WindowDemo, RunsOnARealDisplayDrawsTakesClicksShowsABoxAndEndsOnSigterm) {
  for (const char* tool : {"Xvfb", "import", "xdotool"}) {
    if (!on_path(tool)) {
      GTEST_SKIP() << tool << " is not installed; the real-display test cannot run";
    }
  }
  Xvfb server;
  ASSERT_TRUE(server.start()) << "no free display number for Xvfb";
  const std::string display = server.display();
  const std::string log = ::testing::TempDir() + "window_demo.log";
  Child demo({BRIXEL_WINDOW_DEMO}, {"DISPLAY=" + display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, log);
  ASSERT_GT(demo.pid(), 0);
  auto logged = [&](const std::string& line) {
    return read_file(log).find(line + "\n") != std::string::npos;
  };
  ASSERT_TRUE(eventually([&] { return logged("ready"); })) << read_file(log);

  // Where the desktop put the window (no window manager runs, so it is where the program asked).
  const std::string where =
      run_and_read("DISPLAY=" + display + " xdotool search --sync --name 'Brixel demo' getwindowgeometry");
  int wx = -1, wy = -1, ww = 0, wh = 0;
  const auto pos = where.find("Position: ");
  const auto geo = where.find("Geometry: ");
  ASSERT_NE(pos, std::string::npos) << where;
  ASSERT_NE(geo, std::string::npos) << where;
  std::sscanf(where.c_str() + pos, "Position: %d,%d", &wx, &wy);
  std::sscanf(where.c_str() + geo, "Geometry: %dx%d", &ww, &wh);
  EXPECT_EQ(ww, 865);
  EXPECT_EQ(wh, 665);
  const int cx = wx;  // client origin on the screen: below the 20 px menu bar
  const int cy = wy + 20;

  // The picture (red then green halves at client 20,20) and the blue text at client 20,100.
  Screenshot shot;
  ASSERT_TRUE(eventually([&] {
    shot = screenshot(display);
    return shot.width > 0 && shot.at(cx + 30, cy + 40) == 0xFF0000;
  })) << "the demo's picture never reached the screen";
  EXPECT_EQ(shot.at(cx + 70, cy + 40), 0x00FF00u);
  EXPECT_EQ(shot.at(cx + 300, cy + 300), 0xFFFFFFu);
  EXPECT_NE(shot.at(cx + 300, wy + 10), 0xFFFFFFu) << "the menu bar's strip sits above the client area";
  int ink = 0;
  for (int y = cy + 100; y < cy + 116; ++y) {
    for (int x = cx + 20; x < cx + 250; ++x) {
      ink += is_blue_ink(shot.at(x, y)) ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 100) << "blue text is drawn";

  const std::string xdotool = "DISPLAY=" + display + " xdotool ";
  std::system(
      (xdotool + "mousemove --sync " + std::to_string(cx + 100) + " " + std::to_string(cy + 80) + " click 1")
          .c_str());
  EXPECT_TRUE(eventually([&] { return logged("click 100 80"); })) << read_file(log);

  // A click at the right opens the message box, drawn over the window until Enter closes it.
  std::system(
      (xdotool + "mousemove --sync " + std::to_string(cx + 500) + " " + std::to_string(cy + 300) + " click 1")
          .c_str());
  EXPECT_TRUE(eventually([&] {
    shot = screenshot(display);
    return shot.width > 0 && shot.at(cx + 432, cy + 322) != 0xFFFFFF;
  })) << "no box over the window";
  EXPECT_FALSE(logged("box closed"));
  std::system((xdotool + "key Return").c_str());
  EXPECT_TRUE(eventually([&] { return logged("box closed"); })) << read_file(log);

  // SIGTERM is a close request: the program gets WM_CLOSE and ends normally.
  kill(demo.pid(), SIGTERM);
  EXPECT_EQ(demo.wait_exit(), 0);
  EXPECT_TRUE(logged("close"));
  EXPECT_TRUE(logged("quit 0"));
}

TEST(WindowDemo, WithNoDisplayItFailsWithOneLineSayingWhy) {
  const std::string log = ::testing::TempDir() + "window_demo_nodisplay.log";
  Child demo({BRIXEL_WINDOW_DEMO}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, log);
  EXPECT_EQ(demo.wait_exit(), 1);
  EXPECT_EQ(read_file(log),
            "window_demo: cannot open the window: no display: DISPLAY and WAYLAND_DISPLAY are not set\n");
}

}  // namespace
