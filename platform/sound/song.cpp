// One loaded tracker module: reading it from a file, checking it, and rendering it to 16-bit stereo.
#include "platform/sound/song.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/kernel/regular_file.h"
#include "platform/sound/warm_up.h"

struct FMUSIC_MODULE {
  openmpt_module* decoder = nullptr;
};

namespace brixel::sound {
namespace {

// No tracker module the game could want comes near this; a larger file is refused before it fills memory.
constexpr std::size_t kMaxModuleBytes = 64u << 20;

// The ProTracker layout: 20-byte title, 31 sample headers of 30 bytes, song length, restart byte, 128 order
// entries, then a four-character tag naming the channel count.
constexpr std::size_t kSampleHeaders = 20;
constexpr std::size_t kSampleHeaderBytes = 30;
constexpr std::size_t kSampleCount = 31;
constexpr std::size_t kSongLengthAt = 950;
constexpr std::size_t kOrdersAt = 952;
constexpr std::size_t kOrderCount = 128;
constexpr std::size_t kTagAt = 1080;
constexpr std::size_t kHeaderBytes = 1084;
constexpr std::size_t kRowsPerPattern = 64;
constexpr std::size_t kBytesPerCell = 4;

// Channels for the tags whose pattern layout is plain (rows of cells, one per channel); 0 for any other,
// whose size we do not check. Startrekker's 8-channel tag pairs patterns differently and is left out on
// purpose.
std::size_t tag_channels(const unsigned char* tag) {
  static const char* const kFourChannelTags[] = {"M.K.", "M!K!", "M&K!", "FLT4", "N.T."};
  for (const char* known : kFourChannelTags) {
    if (std::memcmp(tag, known, 4) == 0) {
      return 4;
    }
  }
  if (std::memcmp(tag, "OCTA", 4) == 0 || std::memcmp(tag, "CD81", 4) == 0) {
    return 8;
  }
  const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  if (digit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0) {
    return static_cast<std::size_t>(tag[0] - '0');
  }
  if (digit(tag[0]) && digit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') {
    return static_cast<std::size_t>((tag[0] - '0') * 10 + (tag[1] - '0'));
  }
  return 0;
}

std::size_t big_endian_word(const unsigned char* p) {
  return static_cast<std::size_t>(p[0]) << 8 | p[1];
}

// The bytes of a ProTracker-style module its header accounts for (header, the patterns the song plays, the
// samples), or 0 when the layout is not one we know for certain.
std::size_t mod_file_needs(const unsigned char* data, std::size_t size) {
  if (size < kHeaderBytes) {
    return 0;  // too short for a tag: a 15-sample module, which declares no channel count
  }
  const std::size_t channels = tag_channels(data + kTagAt);
  if (channels == 0) {
    return 0;
  }
  // Count only the patterns the song plays: some writers store no pattern that the order list does not use.
  const std::size_t songLength = std::clamp<std::size_t>(data[kSongLengthAt], 1, kOrderCount);
  std::size_t patterns = 0;
  for (std::size_t i = 0; i < songLength; ++i) {
    patterns = std::max<std::size_t>(patterns, data[kOrdersAt + i] + 1u);
  }
  std::size_t sampleBytes = 0;
  for (std::size_t i = 0; i < kSampleCount; ++i) {
    sampleBytes += 2 * big_endian_word(data + kSampleHeaders + i * kSampleHeaderBytes + 22);
  }
  return kHeaderBytes + patterns * kRowsPerPattern * channels * kBytesPerCell + sampleBytes;
}

}  // namespace

int read_module_file(const char* name, std::vector<unsigned char>* bytes, std::string& reason) {
  brixel::kernel::RegularFile file;
  int error = 0;
  if (!file.open(name, reason, &error)) {
    return (error == ENOENT || error == ENOTDIR) ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_BAD;
  }
  if (file.size() > kMaxModuleBytes) {
    reason = "it is larger than the " + std::to_string(kMaxModuleBytes >> 20) + " MiB a module may take";
    return FMOD_ERR_FILE_BAD;
  }
  const std::size_t size = static_cast<std::size_t>(file.size());
  if (size == 0) {
    reason = "it is empty";
    return FMOD_ERR_FILE_FORMAT;
  }
  const std::size_t probeBytes = std::min(size, openmpt_probe_file_header_get_recommended_size());
  bytes->resize(probeBytes);
  if (!file.read(0, bytes->data(), probeBytes, reason)) {
    return FMOD_ERR_FILE_BAD;
  }
  if (openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, bytes->data(), probeBytes, size,
                                openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                nullptr) == OPENMPT_PROBE_FILE_HEADER_RESULT_FAILURE) {
    reason = "it is not a module the player knows";
    return FMOD_ERR_FILE_FORMAT;
  }
  // Bytes past what the header accounts for are never played.
  const std::size_t needed = mod_file_needs(bytes->data(), probeBytes);
  const std::size_t wanted = needed != 0 ? std::min(size, needed) : size;
  if (wanted > probeBytes) {
    bytes->resize(wanted);
    if (!file.read(probeBytes, bytes->data() + probeBytes, wanted - probeBytes, reason)) {
      return FMOD_ERR_FILE_BAD;
    }
  }
  bytes->resize(wanted);
  return FMOD_ERR_NONE;
}

bool mod_file_is_truncated(const unsigned char* data, std::size_t size) {
  return size < mod_file_needs(data, size);
}

FMUSIC_MODULE* load_song_file(const char* name, int* error) {
  if (name == nullptr) {
    *error = FMOD_ERR_INVALID_PARAM;
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  std::string reason;
  *error = read_module_file(name, &bytes, reason);
  if (*error != FMOD_ERR_NONE) {
    std::fprintf(stderr, "FMUSIC_LoadSong: cannot load \"%s\": %s\n", name, reason.c_str());
    return nullptr;
  }
  return load_song_memory(bytes.data(), bytes.size(), error);
}

openmpt_module* create_decoder(const void* data, std::size_t size, int* decoderError) {
  // Silent: a damaged file is reported through our error code, not by the decoder writing to stderr.
  return openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                            openmpt_error_func_ignore, nullptr, decoderError, nullptr,
                                            nullptr);
}

FMUSIC_MODULE* load_song_memory(const void* data, std::size_t size, int* error) {
  if (data == nullptr || size == 0) {
    *error = FMOD_ERR_FILE_FORMAT;
    return nullptr;
  }
  int decoderError = OPENMPT_ERROR_OK;
  openmpt_module* decoder = take_warmed_decoder(data, size);
  if (decoder == nullptr) {
    decoder = create_decoder(data, size, &decoderError);
  }
  if (decoder == nullptr) {
    *error = decoderError == OPENMPT_ERROR_OUT_OF_MEMORY ? FMOD_ERR_MEMORY : FMOD_ERR_FILE_FORMAT;
    return nullptr;
  }
  const char* type = openmpt_module_get_metadata(decoder, "type");
  const bool isMod = type != nullptr && std::strcmp(type, "mod") == 0;
  openmpt_free_string(type);
  if (isMod && mod_file_is_truncated(static_cast<const unsigned char*>(data), size)) {
    openmpt_module_destroy(decoder);
    *error = FMOD_ERR_FILE_FORMAT;
    return nullptr;
  }
  auto* song = new (std::nothrow) FMUSIC_MODULE;
  if (song == nullptr) {
    openmpt_module_destroy(decoder);
    *error = FMOD_ERR_MEMORY;
    return nullptr;
  }
  song->decoder = decoder;
  // Background music loops for ever; the caller never asks again.
  openmpt_module_set_repeat_count(decoder, -1);
  // No dither: the same song renders the same samples every time, so a restart is a true restart.
  openmpt_module_ctl_set_integer(decoder, "dither", 0);
  *error = FMOD_ERR_NONE;
  return song;
}

void destroy_song(FMUSIC_MODULE* song) {
  if (song != nullptr) {
    openmpt_module_destroy(song->decoder);
    delete song;
  }
}

void rewind_song(FMUSIC_MODULE* song) {
  openmpt_module_set_position_order_row(song->decoder, 0, 0);
}

void mix_into(FMUSIC_MODULE* song, int rate, std::int16_t* out, std::size_t frames) {
  std::size_t done = 0;
  if (song != nullptr) {
    done = openmpt_module_read_interleaved_stereo(song->decoder, rate, frames, out);
  }
  std::fill(out + 2 * done, out + 2 * frames, std::int16_t{0});
}

}  // namespace brixel::sound
