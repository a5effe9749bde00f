#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The window's pictures, rendered from their SVG sources by scripts/render-pictures.sh at every
// size listed in pictures/sizes.txt, 1x and 2x; a size that is not listed is a programming error.
namespace pictures {
QPixmap pixmap(const QString& name, QSize size);
QIcon icon(const QString& name);
} // namespace pictures
