// Files for the module-player tests: a private folder per test, and SDL's disk audio output read back.
#include "tests/platform/sound/sound_files.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace sound_files {

// mkdtemp replaces the trailing XXXXXX in the string's own buffer with a new folder name. That is
// why root_ is taken from pattern only after the call succeeds. If mkdtemp fails, the constructor
// throws instead of leaving the object without a folder.
Folder::Folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brixel-sound-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  root_ = pattern;
}

// The error_code overload keeps a removal failure from throwing out of the destructor.
Folder::~Folder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// The file is opened in binary mode, and the full path is returned as a string ready to pass to
// the loader.
std::string Folder::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  const std::filesystem::path path = Path(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// BRIXEL_RUN_DIR, when set, takes the place of the build's run directory. If music.mod is absent
// the result is an empty path, which the tests check for.
std::filesystem::path GamesMusicFile() {
  const char* runDir = std::getenv("BRIXEL_RUN_DIR");
  const std::filesystem::path music =
      std::filesystem::path(runDir != nullptr ? runDir : BRIXEL_BUILD_RUN_DIR) / "music.mod";
  return std::filesystem::exists(music) ? music : std::filesystem::path();
}

// This only sets the environment, so it must run before the device opens. A negative delay unsets
// SDL_DISKAUDIODELAY rather than setting it.
void UseDiskAudio(const std::filesystem::path& file, int millisecondsPerBuffer) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  if (millisecondsPerBuffer >= 0) {
    setenv("SDL_DISKAUDIODELAY", std::to_string(millisecondsPerBuffer).c_str(), 1);
  } else {
    unsetenv("SDL_DISKAUDIODELAY");
  }
}

// A missing file reads as empty. An odd trailing byte is dropped, so a file of 5 bytes gives 2
// samples.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) {
    // Native byte order: the layer opens the device in it.
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  }
  return samples;
}

// This returns 0 on any error, including a file the device has not created yet.
std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// Leading zeros are dropped. An all-silent input gives an empty vector.
std::vector<std::int16_t> FromFirstSound(const std::vector<std::int16_t>& samples) {
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == 0) {
    ++first;
  }
  return std::vector<std::int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end());
}

// Every 20 ms, for up to 20 seconds, the whole file is reread and its nonzero 16-bit values are
// counted. The count is of interleaved values, not stereo frames.
bool WaitForSound(const std::filesystem::path& file, std::size_t samples) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::size_t sounding = 0;
    for (std::int16_t sample : ReadSamples(file)) {
      sounding += sample != 0;
    }
    if (sounding >= samples) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace sound_files
