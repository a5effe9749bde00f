#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The window's pictures, drawn from the SVG files of pictures.qrc.
namespace pictures {
QPixmap pixmap(const QString& name, QSize size);
QIcon icon(const QString& name);
} // namespace pictures
