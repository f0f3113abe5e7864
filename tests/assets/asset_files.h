// Test helpers: the run folder, whole-file reads, a strict reader for 24-bit BMP files, and shell commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brixel::assets::test {

// The folder the build generates the game's files into (BRIXEL_RUN_DIR in the test environment).
std::string run_dir();
std::string run_file(const std::string& name);

// The file's bytes, or nothing if it cannot be read.
std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path);

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// A decoded picture, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // 0 to 255 per channel
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Decodes an uncompressed, bottom-up, 24-bit BMP with a 40-byte info header, checking every header field
// and the file's exact length on the way. On failure returns nothing and says why in `why`.
std::optional<Bitmap> read_bmp24(const std::vector<std::uint8_t>& file, std::string& why);

struct CommandResult {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};
CommandResult run_command(const std::string& command);
bool have_program(const std::string& name);

}  // namespace brixel::assets::test
