#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// One backend write waiting in the offline queue.
struct PendingMutation {
    QString id;
    QString method;
    // Relative to the backend base address.
    QString path;
    std::optional<QJsonObject> body;
    QDateTime createdAt;
    // Entries with the same key replace each other.
    std::optional<QString> dedupeKey;

    // Keys in field order; "body" and "dedupeKey" left out when absent;
    // "createdAt" as local ISO-8601 text without a zone.
    QJsonObject toJson() const;
    // None when a required text is missing, "createdAt" is not a date, "body"
    // is not an object or "dedupeKey" not a text.
    static std::optional<PendingMutation> fromJson(const QJsonObject& json);
};

}  // namespace tavix
