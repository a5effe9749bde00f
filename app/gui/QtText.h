#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's UTF-8 text as Qt holds it.
inline QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's text as the program holds it: UTF-8.
inline std::string s(const QString& text) {
    return text.toStdString();
}
