// BMP decoding and LoadImageA: the BMP test suite against ImageMagick, bad files refused safely, size limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/objects.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/gdi_testing.h"

namespace {

using brixel::gdi::BmpImage;
using brixel::gdi::decode_bmp;
using brixel::gdi::testing::AllocationCounter;
using brixel::gdi::testing::testdata_absence;
using brixel::gdi::testing::testdata_dir;

using Bytes = std::vector<std::uint8_t>;

std::string suite_file(const std::string& folder, const std::string& name) {
  return testdata_dir() + "/bmpsuite/" + folder + "/" + name;
}

Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#define SKIP_WITHOUT_TESTDATA()         \
  if (testdata_dir().empty()) {         \
    GTEST_SKIP() << testdata_absence(); \
  }

bool have_convert() {
  static const bool found = std::system("convert -version > /dev/null 2>&1") == 0;
  return found;
}

// ImageMagick's decoding of a file as XRGB pixels, top row first; false when it cannot read it.
bool decode_with_imagemagick(const std::string& path, BmpImage& image) {
  const std::string command = "convert '" + path + "' -depth 8 ppm:- 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return false;
  }
  int width = 0, height = 0, maximum = 0;
  bool ok = std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 &&
            std::fgetc(pipe) != EOF && width > 0 && height > 0;
  std::vector<unsigned char> rgb(ok ? std::size_t(width) * height * 3 : 0);
  ok = ok && std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size();
  ok = pclose(pipe) == 0 && ok;
  if (ok) {
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      image.pixels[i] =
          (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    }
  }
  return ok;
}

// --- The good files: every one loads, pixel for pixel as ImageMagick decodes it. ---

class GoodBmp : public ::testing::TestWithParam<const char*> {};

TEST_P(GoodBmp, LoadsExactlyAsImageMagickDecodesIt) {
  SKIP_WITHOUT_TESTDATA();
  if (!have_convert()) {
    GTEST_SKIP() << "ImageMagick's convert is not installed: nothing to compare with";
  }
  const std::string path = suite_file("g", GetParam());
  BmpImage expected;
  ASSERT_TRUE(decode_with_imagemagick(path, expected)) << path;

  HBITMAP bitmap =
      static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr) << path;
  const brixel::gdi::Surface* surface = brixel::gdi::bitmap_surface(bitmap);
  EXPECT_EQ(surface->width, expected.width);
  EXPECT_EQ(surface->height, expected.height);
  const std::vector<std::uint32_t> pixels = brixel::gdi::testing::pixels_of(bitmap);
  ASSERT_EQ(pixels.size(), expected.pixels.size());
  int wrong = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != expected.pixels[i] && ++wrong <= 3) {
      ADD_FAILURE() << "pixel " << i % expected.width << "," << i / expected.width << ": ours " << std::hex
                    << pixels[i] << ", ImageMagick " << expected.pixels[i];
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, GoodBmp,
                         ::testing::Values("pal1.bmp", "pal1bg.bmp", "pal1wb.bmp", "pal4.bmp", "pal4gs.bmp",
                                           "pal4rle.bmp", "pal8-0.bmp", "pal8.bmp", "pal8gs.bmp",
                                           "pal8nonsquare.bmp", "pal8os2.bmp", "pal8rle.bmp",
                                           "pal8topdown.bmp", "pal8v4.bmp", "pal8v5.bmp", "pal8w124.bmp",
                                           "pal8w125.bmp", "pal8w126.bmp", "rgb16-565.bmp",
                                           "rgb16-565pal.bmp", "rgb16.bmp", "rgb16bfdef.bmp", "rgb24.bmp",
                                           "rgb24pal.bmp", "rgb32.bmp", "rgb32bf.bmp", "rgb32bfdef.bmp"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name) {
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// --- The bad files: refused, or decoded within their own size; never an over-read (ASan) or a big
// allocation.

struct BadFile {
  const char* name;
  bool must_refuse;  // absurd headers; the others may decode as long as they do so safely
};
void PrintTo(const BadFile& value, std::ostream* out) {
  *out << value.name;
}

class BadBmp : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadBmp, IsRefusedOrDecodedSafely) {
  SKIP_WITHOUT_TESTDATA();
  const BadFile& file = GetParam();
  const Bytes bytes = read_bytes(suite_file("b", file.name));
  ASSERT_FALSE(bytes.empty());
  BmpImage image;
  std::string_view reason;
  bool decoded;
  {
    AllocationCounter counter;
    decoded = decode_bmp(bytes, image, &reason);
    EXPECT_LE(counter.largest(), 4 * 127 * 64u) << "no allocation beyond the suite's own image size";
  }
  if (file.must_refuse) {
    EXPECT_FALSE(decoded);
  }
  if (decoded) {
    EXPECT_EQ(image.pixels.size(), std::size_t(image.width) * image.height);
  } else {
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(image.pixels.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, BadBmp,
                         ::testing::Values(BadFile{"badbitcount.bmp", true},
                                           BadFile{"badbitssize.bmp", false}, BadFile{"baddens1.bmp", false},
                                           BadFile{"baddens2.bmp", false}, BadFile{"badfilesize.bmp", false},
                                           BadFile{"badheadersize.bmp", true},
                                           BadFile{"badpalettesize.bmp", true},
                                           BadFile{"badplanes.bmp", true}, BadFile{"badrle.bmp", false},
                                           BadFile{"badrle4.bmp", false}, BadFile{"badrle4bis.bmp", false},
                                           BadFile{"badrle4ter.bmp", false}, BadFile{"badrlebis.bmp", false},
                                           BadFile{"badrleter.bmp", false}, BadFile{"badwidth.bmp", true},
                                           BadFile{"pal8badindex.bmp", false}, BadFile{"reallybig.bmp", true},
                                           BadFile{"rgb16-880.bmp", false}, BadFile{"rletopdown.bmp", true},
                                           BadFile{"shortfile.bmp", true}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name) {
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// Questionable files may go either way; every one must be handled without harm, and so must every prefix of
// a few good files, cut at each length (the decoder meets truncation at every field).
TEST(DecodeBmp, QuestionableFilesAndTruncationsDoNoHarm) {
  SKIP_WITHOUT_TESTDATA();
  for (const char* name : {"pal1huffmsb.bmp",   "pal1p1.bmp",         "pal2.bmp",
                           "pal2color.bmp",     "pal4rlecut.bmp",     "pal4rletrns.bmp",
                           "pal8offs.bmp",      "pal8os2-hs.bmp",     "pal8os2-sz.bmp",
                           "pal8os2sp.bmp",     "pal8os2v2-16.bmp",   "pal8os2v2-40sz.bmp",
                           "pal8os2v2-sz.bmp",  "pal8os2v2.bmp",      "pal8oversizepal.bmp",
                           "pal8rlecut.bmp",    "pal8rletrns.bmp",    "rgb16-231.bmp",
                           "rgb16-3103.bmp",    "rgb16faketrns.bmp",  "rgb24jpeg.bmp",
                           "rgb24largepal.bmp", "rgb24lprof.bmp",     "rgb24png.bmp",
                           "rgb24rle24.bmp",    "rgb32-111110.bmp",   "rgb32-7187.bmp",
                           "rgb32-xbgr.bmp",    "rgb32fakealpha.bmp", "rgb32h52.bmp",
                           "rgba16-1924.bmp",   "rgba16-4444.bmp",    "rgba16-5551.bmp",
                           "rgba32-1.bmp",      "rgba32-1010102.bmp", "rgba32-2.bmp",
                           "rgba32-61754.bmp",  "rgba32-81284.bmp",   "rgba32abf.bmp",
                           "rgba32h56.bmp",     "rgba64.bmp"}) {
    const Bytes bytes = read_bytes(suite_file("q", name));
    ASSERT_FALSE(bytes.empty()) << name;
    BmpImage image;
    if (decode_bmp(bytes, image)) {
      EXPECT_EQ(image.pixels.size(), std::size_t(image.width) * image.height) << name;
    }
  }
  // Uncompressed files hold every row from `rows_end` on (the last row's padding may be missing): a shorter
  // cut is refused, a longer one decodes. An RLE file (0 here) may decode from any cut.
  struct Cut {
    const char* name;
    std::size_t rows_end;
  };
  for (const Cut& file : {Cut{"pal4rle.bmp", 0}, Cut{"pal8os2.bmp", 8985}, Cut{"rgb16-565.bmp", 16448},
                          Cut{"pal8v5.bmp", 9337}}) {
    const Bytes whole = read_bytes(suite_file("g", file.name));
    ASSERT_FALSE(whole.empty()) << file.name;
    for (std::size_t length = 0; length < whole.size(); ++length) {
      // An exact-size copy, so ASan sees any read past the cut.
      const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
      BmpImage image;
      const bool decoded = decode_bmp(cut, image);
      if (file.rows_end != 0) {
        ASSERT_EQ(decoded, length >= file.rows_end) << file.name << " cut to " << length << " bytes";
      }
    }
  }
}

// --- Hand-made files for what the suite does not pin down. ---

// A minimal BMP with an info header; the fields can be bent after building.
struct BmpBuilder {
  std::int32_t width = 2;
  std::int32_t height = 2;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;
  Bytes pixel_data;

  Bytes build() const {
    Bytes out;
    auto put16 = [&](std::uint32_t v) {
      out.push_back(std::uint8_t(v));
      out.push_back(std::uint8_t(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
      put16(v & 0xFFFF);
      put16(v >> 16);
    };
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(palette.size());
    out.push_back('B');
    out.push_back('M');
    put32(offset + std::uint32_t(pixel_data.size()));
    put32(0);
    put32(offset);
    put32(40);
    put32(std::uint32_t(width));
    put32(std::uint32_t(height));
    put16(1);
    put16(bits);
    put32(compression);
    put32(std::uint32_t(pixel_data.size()));
    put32(2835);
    put32(2835);
    put32(std::uint32_t(palette.size()));
    put32(0);
    for (std::uint32_t colour : palette) {
      put32(colour);
    }
    out.insert(out.end(), pixel_data.begin(), pixel_data.end());
    return out;
  }
};

TEST(DecodeBmp, BottomUpRowsComeOutTopFirst) {
  BmpBuilder bmp;
  // Bottom row first: blue, green; then the top row: red, white. Rows padded to four bytes.
  bmp.pixel_data = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  BmpImage image;
  ASSERT_TRUE(decode_bmp(bmp.build(), image));
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00}));

  bmp.height = -2;  // top-down: the same bytes read the other way up
  ASSERT_TRUE(decode_bmp(bmp.build(), image));
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}));
}

// RLE8 with every kind of code: a run, a literal run with padding, a jump, end of line and end of image. The
// pixels a jump skips, and those after the end, keep palette colour 0.
TEST(DecodeBmp, Rle8CodesLandWhereTheySay) {
  BmpBuilder bmp;
  bmp.width = 5;
  bmp.height = 3;
  bmp.bits = 8;
  bmp.compression = 1;
  bmp.palette = {0x000010, 0x000020, 0x000030, 0x000040};
  bmp.pixel_data = {3, 1,              // bottom row: 1 1 1
                    0, 3, 2, 3, 2, 0,  // literal 2 3 2, padded
                    0, 0,              // next row
                    0, 2, 1, 1,        // jump to column 1 of the top row
                    2, 3,              // 3 3
                    0, 1};             // end of image
  BmpImage image;
  ASSERT_TRUE(decode_bmp(bmp.build(), image));
  const std::uint32_t c0 = 0x000010, c1 = 0x000020, c2 = 0x000030, c3 = 0x000040;
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{c0, c3, c3, c0, c0,  // top
                                                      c0, c0, c0, c0, c0,  // middle: skipped
                                                      c1, c1, c1, c2, c3}))
      << "the literal run's fifth pixel is cut at the row's end";
}

// Absurd sizes, and pixel data too short for the rows, are refused from the header alone, before anything the
// size of the image is allocated.
TEST(DecodeBmp, RefusesImpossibleSizesWithoutAllocating) {
  struct Case {
    const char* why;
    std::int32_t width, height;
    std::uint32_t compression;
    std::size_t data_bytes = 64;
  };
  // 24-bit rows of 16 pixels take 48 bytes each, with no padding.
  for (const Case& c : {Case{"wider than 16384", 16385, 1, 0}, Case{"taller than 16384", 1, -16385, 0},
                        Case{"over 256 MiB", 16384, 4097, 0}, Case{"most negative height", 1, INT_MIN, 0},
                        Case{"no width", 0, 5, 0}, Case{"more rows than the file holds", 1000, 1000, 0},
                        Case{"last row one byte short", 16, 2, 0, 2 * 48 - 1},
                        Case{"only row one byte short", 16, 1, 0, 48 - 1},
                        Case{"RLE far too short for its size", 16384, 4096, 1}}) {
    BmpBuilder bmp;
    bmp.width = c.width;
    bmp.height = c.height;
    bmp.compression = c.compression;
    if (c.compression == 1) {
      bmp.bits = 8;
      bmp.palette = {0};
      bmp.pixel_data = {0, 1};
    } else {
      bmp.pixel_data.assign(c.data_bytes, 0);
    }
    const Bytes file = bmp.build();
    AllocationCounter counter;
    BmpImage image;
    std::string_view reason;
    EXPECT_FALSE(decode_bmp(file, image, &reason)) << c.why;
    EXPECT_FALSE(reason.empty()) << c.why;
    EXPECT_LT(counter.largest(), 4096u) << c.why;
  }
}

TEST(DecodeBmp, RefusesWhatIsNotABitmap) {
  BmpImage image;
  std::string_view reason;
  EXPECT_FALSE(decode_bmp(Bytes{}, image, &reason));
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R', 0, 0};
  EXPECT_FALSE(decode_bmp(png, image, &reason));
  EXPECT_EQ(reason, "not a BMP file");

  BmpBuilder bmp;
  bmp.pixel_data.assign(16, 0);
  Bytes file = bmp.build();
  file[10] = 0xFF;  // pixel data offset beyond the end of the file
  EXPECT_FALSE(decode_bmp(file, image, &reason));
}

// --- LoadImageA itself. ---

TEST(LoadImageA, GivesABitmapOfTheFilesSize) {
  SKIP_WITHOUT_TESTDATA();
  const std::string path = suite_file("g", "pal8nonsquare.bmp");
  HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(image, nullptr);
  const brixel::gdi::Surface* surface = brixel::gdi::bitmap_surface(static_cast<HBITMAP>(image));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->width, 127);
  EXPECT_EQ(surface->height, 32);
  EXPECT_TRUE(DeleteObject(image));

  // What the picture loader is never asked for gives NULL: resources, other types, resizing, no file flag.
  EXPECT_EQ(LoadImageA(reinterpret_cast<HINSTANCE>(1), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
            nullptr);
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 48, 48, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(LoadImageA, MissingOrBrokenFilesGiveNullAndSayWhy) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadImageA(nullptr, "no-such-picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, "/", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << "a folder";
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no-such-picture.bmp"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;

  if (!testdata_dir().empty()) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(
        LoadImageA(nullptr, suite_file("b", "shortfile.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
        nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cut short"), std::string::npos);
  }
}

// A file that cannot be opened leaves the code Windows gives for the same cause; one that opens but is no
// bitmap leaves the code alone.
TEST(LoadImageA, LeavesTheCauseOfAnOpenFailureForGetLastError) {
  const std::string folder = ::testing::TempDir() + "loadimage-last-error";
  std::filesystem::create_directories(folder);
  const std::string not_a_bitmap = folder + "/not-a-bitmap.bmp";
  std::ofstream(not_a_bitmap) << "plain text, not a picture";

  struct Case {
    std::string name;
    DWORD code;
  };
  const Case cases[] = {
      {folder + "/no-such-picture.bmp", ERROR_FILE_NOT_FOUND},
      {folder + "/no-such-folder/pal8.bmp", ERROR_PATH_NOT_FOUND},
      {not_a_bitmap + "/pal8.bmp", ERROR_PATH_NOT_FOUND},  // a file where a folder should be
      {"", ERROR_PATH_NOT_FOUND},
      {folder, ERROR_ACCESS_DENIED},
      {not_a_bitmap, 1234},  // opened, then refused: the code stays what it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(1234);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageA(nullptr, c.name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetLastError(), c.code);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
