#pragma once

#include <QString>

namespace tavix {

struct LocalChannel;

// One copy of a title for the quality choice.
struct QualityVariantRow {
    QString id;
    QString quality;
    QString name;
    QString groupTitle;
    QString streamUrl;
    QString rawName;

    static QualityVariantRow fromLocal(const LocalChannel& row);

    bool operator==(const QualityVariantRow&) const = default;
};

}  // namespace tavix
