#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/detail/play_decisions.h"
#include "models/quality_variant.h"

namespace tavix {

// One entry of the version box: its label and the copy's channel id (none
// for the page channel's own copy).
struct QualitySelectorItem {
    QString label;
    std::optional<QString> channelId;

    bool operator==(const QualitySelectorItem&) const = default;
};

struct QualitySelectorInput {
    // The shown channel's copy (its texts as the page shows them).
    OwnCopy own;
    QString ownSourceId;
    // The other copies, in the order of the copy list.
    QList<QualityVariant> copies;
    // Source id to source name, of the profile's sources.
    QHash<QString, QString> sourceNames;
};

// The version box's entries: the own copy first, then the others by quality,
// language and raw name, each named by buildVariantLabels and, with several
// sources, by its source; exact duplicates (same label and source) dropped.
// Empty when fewer than two entries remain: the box is not shown.
QList<QualitySelectorItem> buildQualitySelectorItems(const QualitySelectorInput& input);

// The category name with its leading "|XX|" tag taken off, trimmed.
QString withoutLeadingTag(const QString& categoryName);

// What the page knows when it opens for the automatic choice.
struct AutomaticChoiceInput {
    Channel pageChannel;
    OwnCopy own;
    QList<QualityVariant> copies;
    std::optional<QString> lastWatchedQuality;
    std::optional<QString> lastWatchedVariantId;
    std::optional<QString> preferredQuality;
    // Channel ids with a watch-history row.
    QSet<QString> watchedChannelIds;
};

// The copy the page makes active by itself, or none to keep its own copy:
// the copy played last, else the remembered label (or the first copy with
// history), else the preferred quality's family, else the best.
std::optional<QualityVariant> automaticVariantChoice(const AutomaticChoiceInput& input);

}  // namespace tavix
