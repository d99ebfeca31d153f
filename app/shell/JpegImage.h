#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {

// A decoded picture: 8-bit red, green, blue for each pixel, rows top to bottom with no padding
// (3 × width bytes a row). The window wraps it in a QImage of format RGB888.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;

  // The colour of one pixel as 0xRRGGBB.
  unsigned rgbAt(int x, int y) const;
};

// Decodes a JPEG (colour or grey) held in memory through libjpeg; nullopt when the data is not
// a JPEG libjpeg can read, or is larger than any picture of ours (more than 8192 pixels a side).
std::optional<RgbImage> DecodeJpeg(const unsigned char* data, std::size_t size);
// The same from a file; nullopt when it cannot be read.
std::optional<RgbImage> LoadJpeg(const std::string& path);

}  // namespace tavelo
