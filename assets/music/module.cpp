// Lays a module out as ProTracker does: title, 31 sample headers, the order list, "M.K.", patterns, samples.
#include "assets/music/module.h"

#include <stdexcept>

namespace brixel::assets {
namespace {

// Periods of the three octaves at finetune 0, as every ProTracker-compatible player tunes them.
constexpr std::array<int, kNoteCount> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // C-1 to B-1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // C-2 to B-2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // C-3 to B-3
};
constexpr std::size_t kMaxSampleBytes = 65535 * 2;  // lengths are stored in 16-bit words
constexpr int kMaxPatterns = 64;                    // "M.K." allows no more
constexpr std::size_t kMaxOrders = 128;

// Always writes exactly width bytes, cutting longer text and zero-filling shorter text, so
// "Brixel" in a 20-byte field is six letters then 14 zeros, with no terminator when the text fills
// the field.
void put_text(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// Writes the high byte first and keeps only the low 16 bits, so callers must pass values up to
// 65535; check_sample bounds every length it is given.
void put_u16be(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void check(bool condition, const std::string& reason) {
  if (!condition)
    throw std::invalid_argument(reason);
}

// slot is 1-based here, matching how patterns name samples, so error messages point at the
// pattern's numbering.
void check_sample(const Sample& s, int slot) {
  const std::string where = "sample " + std::to_string(slot) + " (" + s.name + "): ";
  check(s.name.size() <= 22, where + "name longer than 22 characters");
  check(s.data.size() <= kMaxSampleBytes, where + "longer than 128 KiB");
  check(s.volume >= 0 && s.volume <= 64, where + "volume outside 0 to 64");
  check(s.loop_start % 2 == 0 && s.loop_length % 2 == 0, where + "loop not on word boundaries");
  check(s.loop_length == 0 || s.loop_start + s.loop_length <= s.data.size(),
        where + "loop runs past the end");
}

// The period must fit 12 bits because it is split between the low nibble of the cell's first byte
// and its whole second byte. Sample 0 is allowed, meaning "keep", and the highest allowed is the
// count of supplied samples.
void check_cell(const Cell& c, std::size_t samples) {
  check(c.period >= 0 && c.period <= 0xFFF, "period out of range");
  check(c.sample >= 0 && static_cast<std::size_t>(c.sample) <= samples, "note names an empty sample slot");
  check(c.effect >= 0 && c.effect <= 0xF && c.param >= 0 && c.param <= 0xFF, "effect out of range");
}

}  // namespace

// For example, note 24 (C-3) indexes the third row of the table and returns 214.
int note_period(int note) {
  if (note < 0 || note >= kNoteCount)
    throw std::out_of_range("note " + std::to_string(note) + " outside C-1 to B-3");
  return kPeriods[static_cast<std::size_t>(note)];
}

// Everything except the pattern cells is validated before any byte is written. Cells are checked
// while they are encoded, so a bad cell throws partway through and the partial output is
// discarded.
std::vector<std::uint8_t> encode_mod(const Module& module) {
  check(module.samples.size() <= kSampleSlots, "more than 31 samples");
  check(!module.patterns.empty() && module.patterns.size() <= kMaxPatterns, "needs 1 to 64 patterns");
  check(!module.order.empty() && module.order.size() <= kMaxOrders,
        "needs 1 to 128 entries in the order list");
  for (const int p : module.order) {
    check(p >= 0 && static_cast<std::size_t>(p) < module.patterns.size(),
          "order list names a missing pattern");
  }
  for (std::size_t i = 0; i < module.samples.size(); ++i)
    check_sample(module.samples[i], static_cast<int>(i + 1));

  std::vector<std::uint8_t> out;
  put_text(out, module.title, 20);
  // All 31 header slots are written. Slots beyond the supplied samples use a default Sample: no
  // name, zero length, volume 64 and no loop.
  for (int slot = 0; slot < kSampleSlots; ++slot) {
    const bool used = static_cast<std::size_t>(slot) < module.samples.size();
    const Sample empty;
    const Sample& s = used ? module.samples[static_cast<std::size_t>(slot)] : empty;
    put_text(out, s.name, 22);
    put_u16be(out, (s.data.size() + 1) / 2);  // an odd byte is padded with a zero below
    out.push_back(0);                         // finetune 0
    out.push_back(static_cast<std::uint8_t>(s.volume));
    if (s.loop_length > 0) {
      put_u16be(out, s.loop_start / 2);
      put_u16be(out, s.loop_length / 2);
    } else {
      put_u16be(out, 0);
      put_u16be(out, 1);  // a one-word "loop" is how the format says "no loop"
    }
  }
  out.push_back(static_cast<std::uint8_t>(module.order.size()));
  out.push_back(0);  // restart at the first order
  for (std::size_t i = 0; i < kMaxOrders; ++i) {
    out.push_back(i < module.order.size() ? static_cast<std::uint8_t>(module.order[i]) : 0);
  }
  put_text(out, "M.K.", 4);

  // Each cell is 4 bytes, so a pattern is 64 rows × 4 channels × 4 = 1024 bytes. For sample 9,
  // period 214, effect 0xF and param 6, the bytes are 0x00, 0xD6, 0x9F, 0x06: the sample's high
  // nibble goes in byte 0 and its low nibble in byte 2.
  for (const Pattern& pattern : module.patterns) {
    for (const auto& row : pattern.rows) {
      for (const Cell& c : row) {
        check_cell(c, module.samples.size());
        out.push_back(static_cast<std::uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
        out.push_back(static_cast<std::uint8_t>(c.period & 0xFF));
        out.push_back(static_cast<std::uint8_t>(((c.sample & 0x0F) << 4) | c.effect));
        out.push_back(static_cast<std::uint8_t>(c.param));
      }
    }
  }
  // Sample data follows in slot order, the same order as the headers, each padded to a whole
  // number of words.
  for (const Sample& s : module.samples) {
    for (const std::int8_t v : s.data)
      out.push_back(static_cast<std::uint8_t>(v));
    if (s.data.size() % 2 != 0)
      out.push_back(0);
  }
  return out;
}

}  // namespace brixel::assets
