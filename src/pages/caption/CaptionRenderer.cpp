/*
 * Converts between the toolkit's images and the one-bit MonoBitmap. Text is painted white on black
 * on an RGB canvas and then thresholded. A file is checked by size and header before Qt decodes
 * it. Colour maps each bit back to one of two colours. Threshold is shared by the text path and
 * the file path, so both turn into ink the same way.
 */
#include "pages/caption/CaptionRenderer.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr int kDefaultPixels = 32;
constexpr const char* kDefaultFamily = "Arial";

// Bright pixels of `picture` (any format) are the caption's ink.
void Threshold(const QImage& picture, MonoBitmap& image) {
  // Converting first lets one loop read every source format as 32-bit pixels.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  // Only the overlap of the two sizes is copied; pixels of `image` outside the picture are left as
  // they are.
  for (int y = 0; y < image.height() && y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < image.width() && x < rgb.width(); ++x) {
      image.SetPixel(x, y, qGray(line[x]) >= 128);
    }
  }
}

}  // namespace

QFont CaptionRenderer::DefaultFont() {
  QFont font(QString::fromLatin1(kDefaultFamily));
  font.setBold(true);
  return CaptionFont(font, kDefaultPixels);
}

QFont CaptionRenderer::CaptionFont(QFont font, int pixelHeight) {
  // A height of 0 or less becomes 1 pixel.
  font.setPixelSize(std::max(1, pixelHeight));
  font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

MonoBitmap CaptionRenderer::Render(const QString& text, const QFont& font, int width, int height,
                                   bool centred) {
  MonoBitmap image(width, height);
  QImage canvas(image.width(), image.height(), QImage::Format_RGB32);
  canvas.fill(Qt::black);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // Centred text narrower than the image starts at half the spare width; wider text gets a
    // negative x and is cut on both sides.
    const int x = centred ? (image.width() - textWidth) / 2 : 0;
    painter.drawText(QRect(x, 0, std::max(textWidth, image.width()), image.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  Threshold(canvas, image);
  return image;
}

QSize CaptionRenderer::Measure(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(text);
  if (font.italic()) width += std::max(0, -metrics.rightBearing(QLatin1Char('f')));
  // The width is rounded up to a multiple of 4: 597 pixels become 600, and 600 stays 600.
  return {(width + 3) / 4 * 4, metrics.height()};
}

std::optional<MonoBitmap> CaptionRenderer::FromPicture(const QString& path, std::string* why,
                                                       bool* tooLarge) {
  *tooLarge = false;
  QFile file(path);
  // The size is checked before anything is read, so an oversized file is never loaded into memory.
  if (!file.open(QIODevice::ReadOnly) ||
      file.size() > static_cast<qint64>(MonoBitmap::kMaxFileSize)) {
    // A file that large holds no caption-sized BMP.
    *tooLarge = file.isOpen();
    if (why) *why = "the picture cannot be read";
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size()));
  const auto header = MonoBitmap::ReadHeader(data, why);
  if (!header) return std::nullopt;
  // The dimensions come from the header, so a too-large picture is refused before it is decoded.
  if (header->width > MonoBitmap::kMaxWidth || header->height > MonoBitmap::kMaxHeight) {
    *tooLarge = true;
    if (why) *why = "the picture is larger than 3840 x 128";
    return std::nullopt;
  }
  QImage picture;
  if (!picture.loadFromData(bytes, "BMP")) {
    if (why) *why = "the picture cannot be read";
    return std::nullopt;
  }
  MonoBitmap image(picture.width(), picture.height());
  Threshold(picture, image);
  return image;
}

QImage CaptionRenderer::Colour(const MonoBitmap& image, const QColor& foreground,
                               const QColor& background) {
  QImage out(image.width(), image.height(), QImage::Format_ARGB32);
  // The ink is taken fully opaque; only the background keeps its alpha.
  const QRgb ink = foreground.rgb();
  const QRgb ground = background.rgba();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = image.Pixel(x, y) ? ink : ground;
  }
  return out;
}

}  // namespace qv
