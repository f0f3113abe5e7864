// libFuzzer target: the BMP decoder must refuse or decode any bytes without crashing or reading out of
// bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/bmpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brixel::gdi::BmpImage image;
  if (brixel::gdi::decode_bmp(std::span(data, size), image)) {
    // A decoded image is exactly as big as it says; touch every pixel so a short buffer would show.
    volatile std::uint32_t sum = 0;
    for (std::uint32_t pixel : image.pixels) {
      sum = sum + pixel;
    }
    if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) {
      __builtin_trap();
    }
  }
  return 0;
}
