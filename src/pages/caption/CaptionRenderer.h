#pragma once
// Between the toolkit's pictures and the one-bit caption images: typed text
// drawn with the caption font, a chosen picture file taken in, and the
// caption drawn in its colours for the local preview.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "logic/caption/MonoBitmap.h"

namespace qv {

class CaptionRenderer {
 public:
  // Arial, 32 pixels, bold, drawn without smoothing (one-bit pixels have no
  // shades); fontconfig stands Liberation Sans in where Arial is absent.
  static QFont DefaultFont();
  // `font` as the caption draws it: its pixel height and no smoothing.
  static QFont CaptionFont(QFont font, int pixelHeight);

  // The text drawn in ink from the top left, or centred across the width.
  static MonoBitmap Render(const QString& text, const QFont& font, int width, int height,
                           bool centred);
  // The size the text takes: its height, and its width rounded up to whole
  // 4-pixel steps (an italic face leans past its advance by an "f"'s overhang).
  static QSize Measure(const QString& text, const QFont& font);

  // A picture file taken in as a caption: refused (with the reason in `why`)
  // when it cannot be read, and when it is larger than a caption can be
  // (`tooLarge` set), from its header alone, before it is decoded.
  static std::optional<MonoBitmap> FromPicture(const QString& path, std::string* why,
                                               bool* tooLarge);

  // The caption in its colours: ink in `foreground`, the rest in
  // `background` (whose alpha lets what lies behind show through).
  static QImage Colour(const MonoBitmap& image, const QColor& foreground, const QColor& background);
};

}  // namespace qv
