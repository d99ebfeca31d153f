// The JPEG decoder the window builds its pictures with.

#include "app/shell/JpegImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace tavelo {
namespace {

// Encodes RGB (3 components) or grey (1 component) pixels with libjpeg, at high quality.
std::vector<unsigned char> Encode(int width, int height, int components,
                                  const std::vector<unsigned char>& pixels) {
  // Encodes through libjpeg into a memory buffer. The standard error manager is used with no
  // recovery, so a libjpeg error ends the whole test program instead of failing one test.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows buffer itself and sets buffer and size when compression finishes;
  // the buffer is copied out and released with std::free below.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // Must come after in_color_space is set, because jpeg_set_defaults chooses its settings from the
  // input colour space.
  jpeg_set_defaults(&info);
  // Quality 95 keeps quantisation error on flat colours small enough for Near's tolerance of 12
  // per channel.
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Writes one row per call. The row starts at next_scanline * width * components bytes; for
  // example, row 2 of a 37-wide RGB picture starts at byte 222.
  while (info.next_scanline < info.image_height) {
    // JSAMPROW is a non-const pointer type, hence the cast; the compressor only reads input rows.
    JSAMPROW row = const_cast<unsigned char*>(pixels.data()) +
                   static_cast<std::size_t>(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<unsigned char> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// Four flat quarters: red, green, blue, white.
std::vector<unsigned char> Quarters(int width, int height) {
  // Row-major RGB, three bytes per pixel.
  std::vector<unsigned char> px(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The split uses integer halves. For 37x23, red covers x < 18 and y < 11.
      const unsigned rgb = y < height / 2 ? (x < width / 2 ? 0xFF0000 : 0x00FF00)
                                          : (x < width / 2 ? 0x0000FF : 0xFFFFFF);
      unsigned char* p = &px[3 * (static_cast<std::size_t>(y) * width + x)];
      // Unpacks 0xRRGGBB into bytes; 0x00FF00 becomes 0, 255, 0.
      p[0] = rgb >> 16 & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb & 0xFF;
    }
  return px;
}

// Each channel within a JPEG's error of the expected colour.
::testing::AssertionResult Near(unsigned got, unsigned want) {
  // Compares red (shift 16), green (8) and blue (0) separately, so a single channel off by more
  // than 12 fails.
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>(got >> shift & 0xFF), b = static_cast<int>(want >> shift & 0xFF);
    if (std::abs(a - b) > 12) {
      char text[64];
      std::snprintf(text, sizeof text, "%06X is not near %06X", got, want);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(JpegImage, DecodesColourAndSizeOfOddSizedPictures) {
  // Sizes that are not multiples of 8 make the decoder handle partial blocks at the right and
  // bottom edges.
  for (auto [w, h] : {std::pair{64, 48}, std::pair{37, 23}, std::pair{1, 1}, std::pair{249, 337}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const auto data = Encode(w, h, 3, Quarters(w, h));
    const auto image = DecodeJpeg(data.data(), data.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(w) * h * 3);  // no row padding
    // Only the 1x1 case is skipped. With w / 2 == 0 and h / 2 == 0, its single pixel falls in the
    // white quarter, so a check at (w / 4, h / 4) expecting red would fail.
    if (w < 8) continue;
    // Quarter points sit in the middle of each flat area, away from the block edges where JPEG
    // blends colours. For 64x48 the red sample is at (16, 12).
    EXPECT_TRUE(Near(image->rgbAt(w / 4, h / 4), 0xFF0000));
    EXPECT_TRUE(Near(image->rgbAt(3 * w / 4, h / 4), 0x00FF00));
    EXPECT_TRUE(Near(image->rgbAt(w / 4, 3 * h / 4), 0x0000FF));
    EXPECT_TRUE(Near(image->rgbAt(w - 1, h - 1), 0xFFFFFF));  // the very last pixel
  }
}

TEST(JpegImage, GreyPicturesComeOutAsRgb) {
  const int w = 16, h = 8;
  std::vector<unsigned char> grey(w * h);
  // The left 8 columns are 40 (0x28) and the rest are 200 (0xC8). Columns 2 and 13 sample one side
  // each.
  for (int i = 0; i < w * h; ++i) grey[i] = i % w < 8 ? 40 : 200;
  const auto data = Encode(w, h, 1, grey);
  const auto image = DecodeJpeg(data.data(), data.size());
  ASSERT_TRUE(image);
  EXPECT_TRUE(Near(image->rgbAt(2, 4), 0x282828));
  EXPECT_TRUE(Near(image->rgbAt(13, 4), 0xC8C8C8));
}

TEST(JpegImage, RefusesWhatIsNotAJpegItCanRead) {
  const auto good = Encode(64, 48, 3, Quarters(64, 48));
  const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  std::vector<unsigned char> noise(4096);
  // Fixed arithmetic bytes, so the input is the same on every run.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 7919 >> 3);
  std::vector<unsigned char> badMarker = good;
  badMarker[1] = 0x00;  // no start-of-image marker

  // Empty input, with or without a pointer, must be refused.
  EXPECT_FALSE(DecodeJpeg(nullptr, 0));
  EXPECT_FALSE(DecodeJpeg(good.data(), 0));
  EXPECT_FALSE(DecodeJpeg(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
  EXPECT_FALSE(DecodeJpeg(noise.data(), noise.size()));
  EXPECT_FALSE(DecodeJpeg(good.data(), 20));  // cut inside the header
  EXPECT_FALSE(DecodeJpeg(badMarker.data(), badMarker.size()));
  EXPECT_FALSE(LoadJpeg("/nonexistent/picture.jpg"));

  // Wider than any picture of ours: refused before anything is allocated for it.
  const int wide = 9000;
  // A 9000x1 grey picture is small once compressed, so the refusal comes from the width in the
  // header.
  const auto huge = Encode(wide, 1, 1, std::vector<unsigned char>(wide, 128));
  EXPECT_FALSE(DecodeJpeg(huge.data(), huge.size()));
}

TEST(JpegImage, KeepsWhatCanBeDecodedOfAPictureCutShort) {
  const auto good = Encode(64, 48, 3, Quarters(64, 48));
  // Cut half-way through the compressed pixels, after the start-of-scan marker.
  std::size_t scan = 0;
  while (scan + 1 < good.size() && !(good[scan] == 0xFF && good[scan + 1] == 0xDA)) ++scan;
  ASSERT_LT(scan + 1, good.size());
  // Keeps everything up to the midpoint between the marker and the end; for scan 600 and size
  // 2000, that is 1300 bytes.
  const std::vector<unsigned char> cut(good.begin(), good.begin() + (scan + good.size()) / 2);
  const auto image = DecodeJpeg(cut.data(), cut.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->height, 48);
  // (8, 8) lies in the top-left red quarter in the first rows, which are decoded before the cut.
  EXPECT_TRUE(Near(image->rgbAt(8, 8), 0xFF0000));
}

// The pictures the window shows are ours, in the places and sizes of its design.
TEST(JpegImage, ThePicturesOfTheWindowDecodeAtTheirDesignSizes) {
  struct Picture {
    const char* name;
    int width, height;
  };
  for (const Picture& pic : {Picture{"Image2.jpg", 74, 50}, Picture{"Image3.jpg", 249, 337},
                             Picture{"SiteLogo.jpg", 193, 43}}) {
    SCOPED_TRACE(pic.name);
    // Reads the pictures from the source tree's assets folder, whose location the build provides
    // as TAVELO_SOURCE_DIR.
    const auto image = LoadJpeg(std::string(TAVELO_SOURCE_DIR) + "/assets/pictures/" + pic.name);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, pic.width);
    EXPECT_EQ(image->height, pic.height);
  }
}

}  // namespace
}  // namespace tavelo
