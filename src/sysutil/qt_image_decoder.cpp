/*
 * Reads an image file with the toolkit's readers and turns it into a row-by-row buffer of RGB
 * pixels, optionally stretched to a given size.
 */
#include "sysutil/qt_image_decoder.h"

#include <QImage>

namespace qx {

std::optional<RootImage> QtImageDecoder::decode(const std::string& path, bool scaled, int width,
                                                int height) {
  QImage image(QString::fromStdString(path));
  if (image.isNull()) return std::nullopt;
  // Scaling ignores the aspect ratio, so a 100x50 image asked for at 200x200 is stretched to fill
  // it.
  if (scaled) image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(QImage::Format_RGB32);
  RootImage root{image.width(), image.height(), {}};
  root.pixels.reserve(std::size_t(root.width) * root.height);
  for (int y = 0; y < root.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // The mask drops the top byte of each RGB32 pixel and keeps 0xRRGGBB.
    for (int x = 0; x < root.width; ++x) root.pixels.push_back(line[x] & 0xFFFFFF);
  }
  return root;
}

}  // namespace qx
