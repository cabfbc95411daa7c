#pragma once

#include <QAbstractListModel>
#include <QList>

#include "base/logging/log_entry.h"

namespace tavix {

// The rows of the debug log list, oldest first: each entry's local time of
// day, short level name, tag and message. The data map is not shown.
class DebugLogListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TimeRole = Qt::UserRole + 1,  // "HH:mm:ss", local time
        LevelRole,                    // "DBG", "INF", "WRN" or "ERR"
        TagRole,
        MessageRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<LogEntry> entries);
    const QList<LogEntry>& entries() const { return m_entries; }

    // "DBG", "INF", "WRN", "ERR".
    static QString shortLevelName(LogLevel level);
    // Hours, minutes and seconds of the entry's local time, two digits each.
    static QString timeOfDay(qint64 timeMicros);

private:
    QList<LogEntry> m_entries;
};

}  // namespace tavix
