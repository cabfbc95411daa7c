#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavix {

// One copy of a title or live station in one of the profile's sources, as
// the quality pickers list it.
struct QualityVariant {
    QString channelId;
    QString quality;
    // May be empty: the copy's address is then built when it plays.
    QString streamUrl;
    // The cleaned name.
    QString name;
    QString sourceId;
    QString groupTitle;
    QStringList categoryNames;
    QString sourceName;
    QString rawName;
    std::optional<QString> languageTag;

    bool operator==(const QualityVariant&) const = default;
};

}  // namespace tavix
