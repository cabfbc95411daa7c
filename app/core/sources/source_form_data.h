#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tavix {

// One new source as the profile wizard collects it: complete and checked, so
// the wizard can send it as it is.
struct SourceFormData {
    static constexpr int kMinAutoSyncDays = 1;
    static constexpr int kMaxAutoSyncDays = 365;
    static constexpr int kDefaultAutoSyncDays = 7;

    QString name;
    QString url;
    std::optional<QString> xtreamHost;
    std::optional<QString> xtreamUsername;
    std::optional<QString> xtreamPassword;
    std::optional<QString> epgUrl;
    std::optional<int> autoSyncEveryDays;

    bool operator==(const SourceFormData&) const = default;

    // The members in the order the backend documents them: "name", "url",
    // the three xtream_* keys when set, "epg_url" always ("" when unset),
    // "auto_sync_every_days" when set.
    QList<QPair<QString, QJsonValue>> toJsonMembers() const;
    // The same members; a QJsonObject keeps its keys sorted, so the text form
    // below is what goes on the wire.
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
};

// What the source form's fields hold, as typed.
struct SourceFormInput {
    static constexpr auto kDefaultName = "My IPTV";

    bool xtreamMode = true;
    QString name = QString::fromLatin1(kDefaultName);
    QString m3uUrl;
    QString serverUrl;
    QString username;
    QString password;
    QString epgUrl;
    bool autoSync = false;
    QString autoSyncDays;
};

// The complete source of `input`, or none while anything is missing or
// invalid. Xtream credentials join the playlist address as typed (trimmed,
// not percent-encoded): the panel expects them that way. A guide address must
// be one the add-source form accepts too (http or https, with a host).
std::optional<SourceFormData> validateSourceForm(const SourceFormInput& input);

// A JSON object text with its members in the given order; each value is
// given already encoded.
QByteArray orderedJsonObject(const QList<QPair<QString, QByteArray>>& members);
// One JSON value as compact text (objects and arrays included).
QByteArray encodeJsonValue(const QJsonValue& value);

}  // namespace tavix
