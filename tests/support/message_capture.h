#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavix::test {

// Collects console lines (qDebug/qInfo/qWarning…) while it lives.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines() const { return m_lines; }
    QString joined() const { return m_lines.join(QLatin1Char('\n')); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_lines;
    QtMessageHandler m_previous;
    MessageCapture* m_outer;
};

}  // namespace tavix::test
