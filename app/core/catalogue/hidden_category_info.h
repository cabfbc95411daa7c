#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace tavix {

// One hidden category as the backend lists it; an absent or null key reads
// as the empty text.
struct HiddenCategoryInfo {
    QString categoryId;
    QString name;
    QString type;
    QString sourceId;
    // The local category id the entry was hidden by.
    QString localCategoryId;

    static HiddenCategoryInfo fromJson(const QJsonObject& json);
    bool operator==(const HiddenCategoryInfo&) const = default;
};

// One locally known category, as the hide and show pickers list it.
struct CategorySummary {
    QString id;
    QString sourceId;
    QString name;
    QString type;

    bool operator==(const CategorySummary&) const = default;
};

// The "hidden" list of a reply; anything but a list of objects fails.
QList<HiddenCategoryInfo> hiddenCategoriesFromReply(const QJsonValue& body);

QSet<QString> hiddenCategoryIdsOf(const QList<HiddenCategoryInfo>& hidden);
QSet<QString> hiddenCategoryNamesOf(const QList<HiddenCategoryInfo>& hidden);
// Only entries that name both their local category and their source hide
// anything in local browsing.
QSet<QString> hiddenCategoryLocalIdsOf(const QList<HiddenCategoryInfo>& hidden);

}  // namespace tavix
