#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The window's pictures, rendered from their SVG sources by scripts/render-pictures.sh at every
// size listed in pictures/sizes.txt, 1x and 2x; a size that is not listed is a programming error.
namespace pictures {
// At the screen's scale: the 2x rendering on high-DPI screens.
QPixmap pixmap(const QString& name, QSize size);
// At `scale`: 1x, or the 2x rendering (device pixel ratio 2) for a scale above 1.
QPixmap pixmap(const QString& name, QSize size, qreal scale);
QIcon icon(const QString& name);
} // namespace pictures
