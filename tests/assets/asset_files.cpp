// Test helpers for the generated files; the BMP reader here is written apart from the generator's writer.
#include "tests/assets/asset_files.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace brixel::assets::test {
namespace {

// Little-endian reads, as BMP stores its fields. The top byte is widened to 32 bits before the
// shift by 24, so the shift never lands in int's sign bit. read_bmp24 checks for at least 54 bytes
// before it reads any field.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::string run_dir() {
  // The test environment names the run folder; the build's own is the fallback when it does not.
  const char* dir = std::getenv("BRIXEL_RUN_DIR");
  // An empty variable counts as unset.
  return dir != nullptr && *dir != '\0' ? dir : BRIXEL_BUILD_RUN_DIR;
}

std::string run_file(const std::string& name) {
  return run_dir() + "/" + name;
}

// Returns nothing only when the file cannot be opened; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Bitmap> read_bmp24(const std::vector<std::uint8_t>& file, std::string& why) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
    why = "no BMP signature";
    return std::nullopt;
  }
  const auto width = static_cast<std::int32_t>(u32(file, 18));
  const auto height = static_cast<std::int32_t>(u32(file, 22));
  if (u32(file, 2) != file.size())
    why = "file size field " + std::to_string(u32(file, 2)) + " is not the file's size";
  else if (u32(file, 10) != 54)
    why = "pixels do not follow the headers";
  else if (u32(file, 14) != 40)
    why = "info header is not 40 bytes";
  else if (width <= 0 || width > 4096)
    why = "bad width";
  else if (height <= 0 || height > 4096)
    why = "height is not positive (not bottom-up)";
  else if (u16(file, 26) != 1)
    why = "planes is not 1";
  else if (u16(file, 28) != 24)
    why = "not 24 bits per pixel";
  else if (u32(file, 30) != 0)
    why = "compressed";
  if (!why.empty())
    return std::nullopt;

  // Each row pads to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // The file must be exactly the headers plus the rows, with no bytes left over.
  if (file.size() != 54 + stride * static_cast<std::size_t>(height)) {
    why = "pixel data is " + std::to_string(file.size() - 54) + " bytes, rows need " +
          std::to_string(stride * static_cast<std::size_t>(height));
    return std::nullopt;
  }
  Bitmap bitmap{width, height, {}};
  bitmap.pixels.resize(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    // The file is bottom-up: its first row is the picture's last, so picture row y reads file row
    // height - 1 - y.
    const std::size_t row = 54 + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::size_t at = row + static_cast<std::size_t>(x) * 3;
      // Bytes are stored blue, green, red and are reordered here into r, g, b.
      bitmap.pixels[static_cast<std::size_t>(y * width + x)] = {double(file[at + 2]), double(file[at + 1]),
                                                                double(file[at])};
    }
  }
  return bitmap;
}

// Appending 2>&1 merges stderr into output. A failed popen leaves exit_code -1 and output empty. A
// command that ends by a signal also gives -1.
CommandResult run_command(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool have_program(const std::string& name) {
  // command -v exits with 0 only when the shell finds the name.
  return run_command("command -v " + name + " >/dev/null").exit_code == 0;
}

}  // namespace brixel::assets::test
