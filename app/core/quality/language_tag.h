#pragma once

#include <QString>
#include <optional>

namespace tavix {

// The language words a provider writes into a copy's raw name, reduced to
// one of "VF", "VOSTFR", "MULTI" or "VO". A word counts only when no letter
// or digit touches it; the first such word wins. Failing those, a standalone
// "FR" or "FRENCH" outside a leading "|..|" country prefix means "VF".
std::optional<QString> extractLanguageTag(const QString& rawName);

// "label · tag" (U+00B7); the label alone without a tag; the empty text for
// an empty label. The form in which the last watched copy of a title is
// remembered and compared.
QString enrichedQualityLabel(const QString& label, const std::optional<QString>& tag);

// Rank of a tag in the order copies are preferred: VF, MULTI, VOSTFR, VO,
// then anything else (no tag included).
int languageTagOrder(const std::optional<QString>& tag);

inline const QString kLabelSeparator = QStringLiteral(" \u00B7 ");

}  // namespace tavix
