#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavix {

// One past programme of a live channel that can be replayed. Built in code only.
class CatchupProgram {
public:
    // `durationMinutes` is derived: whole minutes from `start` to `end`, truncated.
    CatchupProgram(QString id, QString title, std::optional<QString> description, QDateTime start,
                   QDateTime end, QString streamUrl);

    const QString& id() const { return m_id; }
    const QString& title() const { return m_title; }
    const std::optional<QString>& description() const { return m_description; }
    const QDateTime& start() const { return m_start; }
    const QDateTime& end() const { return m_end; }
    const QString& streamUrl() const { return m_streamUrl; }
    qint64 durationMinutes() const { return m_durationMinutes; }

private:
    QString m_id;
    QString m_title;
    std::optional<QString> m_description;
    QDateTime m_start;
    QDateTime m_end;
    QString m_streamUrl;
    qint64 m_durationMinutes;
};

}  // namespace tavix
