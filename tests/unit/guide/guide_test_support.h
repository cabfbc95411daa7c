#pragma once

#include <QString>
#include <ostream>

// Readable failure output for Qt text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tavix::test {

// The source id the guide tests write their rows under.
inline const QString kGuideSource = QStringLiteral("src-1");

}  // namespace tavix::test
