#pragma once
// Image files: PNG, Windows bitmaps (24-bit DIB) and JPEG (libjpeg, with a
// quality setting), written from and read into device-context pixels.
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/WinGdi.h"

class CBitmap;
class CDC;

namespace tw::gdi {

struct BitmapData;
class Surface;

enum class ImageFormat { Png, Bmp, Jpeg };

// The JPEG quality used when none is given (libjpeg's own default).
inline constexpr int kDefaultJpegQuality = 75;

// The encoded file bytes; empty when the pixels cannot be encoded.
std::string EncodeImage(const BitmapData& pixels, ImageFormat format, int jpegQuality = kDefaultJpegQuality);
// Writes the file (replacing one that exists); false when it cannot be written.
bool SaveImage(const BitmapData& pixels, const std::string& path, ImageFormat format,
               int jpegQuality = kDefaultJpegQuality);
bool SaveImage(const CBitmap& bitmap, const std::string& path, ImageFormat format,
               int jpegQuality = kDefaultJpegQuality);
bool SaveImage(const Surface& surface, const std::string& path, ImageFormat format,
               int jpegQuality = kDefaultJpegQuality);

// Reads a PNG, BMP or JPEG file (by its contents, not its name); nullptr when
// it is none of them or cannot be read.
std::shared_ptr<BitmapData> LoadImageFile(const std::string& path);
std::shared_ptr<BitmapData> DecodeImage(const std::string& bytes);

// Draws a picture of width x height pixels on white with `paint` and writes it.
bool RenderImageFile(const std::string& path, ImageFormat format, int width, int height,
                     const std::function<void(CDC&)>& paint, int jpegQuality = kDefaultJpegQuality);

}  // namespace tw::gdi
