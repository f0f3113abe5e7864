// Files for the module-player tests: a private folder per test, and SDL's disk audio output read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_files {

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::filesystem::path Path(const std::string& name) const { return root_ / name; }
  // Writes `bytes` to `name` in the folder and returns the full path.
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;

 private:
  std::filesystem::path root_;
};

// The game's music.mod in the run folder (BRIXEL_RUN_DIR, or the build's run folder when the variable is not
// set), or an empty path when the assets have not been built.
std::filesystem::path GamesMusicFile();

// Sends the next audio output to `file` through SDL's disk driver, which writes the mixed samples there
// (16-bit stereo, as the layer opens it) at the pace of a real device. Read by SDL when the output opens.
void UseDiskAudio(const std::filesystem::path& file, int millisecondsPerBuffer = -1);

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file);
std::uintmax_t SizeOf(const std::filesystem::path& file);

// Waits (up to a generous limit, for slow sanitizer builds) until `file` holds `samples` non-zero samples.
bool WaitForSound(const std::filesystem::path& file, std::size_t samples);

// The samples from the first non-zero one on: SDL writes silence until the first song starts.
std::vector<std::int16_t> FromFirstSound(const std::vector<std::int16_t>& samples);

}  // namespace sound_files
