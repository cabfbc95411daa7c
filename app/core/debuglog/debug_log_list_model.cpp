#include "core/debuglog/debug_log_list_model.h"

#include <QDateTime>

namespace tavix {

int DebugLogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant DebugLogListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return {};
    const LogEntry& entry = m_entries.at(index.row());
    switch (role) {
        case TimeRole:
            return timeOfDay(entry.timeMicros());
        case LevelRole:
            return shortLevelName(entry.level());
        case TagRole:
            return entry.tag();
        case Qt::DisplayRole:
        case MessageRole:
            return entry.message();
        default:
            return {};
    }
}

QHash<int, QByteArray> DebugLogListModel::roleNames() const {
    return {{TimeRole, "time"}, {LevelRole, "level"}, {TagRole, "tag"}, {MessageRole, "message"}};
}

void DebugLogListModel::setEntries(QList<LogEntry> entries) {
    // The whole log is replaced at once: entries the logger dropped at its
    // limit leave the list in the same step as new ones arrive.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

QString DebugLogListModel::shortLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return QStringLiteral("DBG");
        case LogLevel::Info:
            return QStringLiteral("INF");
        case LogLevel::Warning:
            return QStringLiteral("WRN");
        case LogLevel::Error:
            return QStringLiteral("ERR");
    }
    return QStringLiteral("INF");
}

QString DebugLogListModel::timeOfDay(qint64 timeMicros) {
    // Floor to the millisecond so that a time before the epoch does not round
    // up into the next second.
    qint64 millis = timeMicros / 1000;
    if (timeMicros % 1000 < 0)
        --millis;
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace tavix
