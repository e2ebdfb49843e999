#pragma once

#include <QString>
#include <ostream>

// Lets test assertions print Qt texts, in failure messages and with <<.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text;
}
