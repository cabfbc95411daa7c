#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavix::test {

// Collects console lines (qDebug/qInfo/qWarning…), from any thread, while it
// lives; nothing is printed meanwhile.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines() const;
    QStringList linesWith(const QString& text) const { return lines().filter(text); }
    QString joined() const { return lines().join(QLatin1Char('\n')); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous;
    MessageCapture* m_outer;
};

}  // namespace tavix::test
