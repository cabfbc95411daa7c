#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavix {

// One copy of a title as a picker lists it.
struct VariantLabelEntry {
    // The copy's quality label or quality text (may be empty).
    QString quality;
    std::optional<QString> languageTag;
    QString rawName;
    // A second way to name the copy (the detail page: its category name).
    QString alternateLabel;
};

// One label per entry, in order, where copies that would read the same are
// told apart step by step: by language tag, by alternate label, then by the
// words in which their raw names differ.
QStringList buildVariantLabels(const QList<VariantLabelEntry>& entries);

}  // namespace tavix
