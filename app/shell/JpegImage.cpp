#include "JpegImage.h"

#include "files/OutsideInput.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>

namespace tavelo {

namespace {

constexpr unsigned kMaxSide = 8192;

// libjpeg reports a fatal error by calling error_exit, which must not return: we jump back to
// the decoder and give up on the picture instead of letting the library end the program.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings (a picture cut short, for instance) are not printed; what could be decoded is kept.
void OnMessage(j_common_ptr) {}

// Only plain C objects live in this frame between setjmp and a possible longjmp; the result is
// written through a pointer fixed before setjmp.
bool Decode(const unsigned char* data, std::size_t size, RgbImage* out) {
  jpeg_decompress_struct info {};
  ErrorManager errors {};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
      info.image_height > kMaxSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;  // grey pictures are widened to RGB by the library
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  const std::size_t stride = 3u * info.output_width;
  out->pixels.assign(stride * info.output_height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

unsigned RgbImage::rgbAt(int x, int y) const {
  const unsigned char* p = pixels.data() + 3u * (static_cast<std::size_t>(y) * width + x);
  return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | unsigned{p[2]};
}

std::optional<RgbImage> DecodeJpeg(const unsigned char* data, std::size_t size) {
  if (!data || size == 0) return std::nullopt;
  auto image = std::make_unique<RgbImage>();
  if (!Decode(data, size, image.get())) return std::nullopt;
  return std::move(*image);
}

std::optional<RgbImage> LoadJpeg(const std::string& path) {
  // The window's pictures are a few kilobytes; a regular file only (never a FIFO to wait on).
  constexpr std::size_t kMaxPictureBytes = 8u << 20;
  std::string bytes;
  if (ReadSmallFile(path, kMaxPictureBytes, &bytes) != SmallFileStatus::Ok) return std::nullopt;
  return DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace tavelo
