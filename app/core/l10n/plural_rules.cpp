/*
 * Sorts a whole count into a plural category by language code, and from that decides whether a
 * text takes its form for one.
 */
#include "core/l10n/plural_rules.h"

namespace tavix {

PluralCategory pluralCategory(const QString& language, qint64 count) {
    // Operands of whole numbers: n = i = |count|, no visible fraction digits.
    const quint64 i = count < 0 ? static_cast<quint64>(-(count + 1)) + 1 : static_cast<quint64>(count);
    // Zero also divides evenly by a million; without the first test Spanish would put 0 in Many.
    const bool million = i != 0 && i % 1000000 == 0;
    if (language == QLatin1String("fr")) {
        if (i == 0 || i == 1)
            return PluralCategory::One;
        return million ? PluralCategory::Many : PluralCategory::Other;
    }
    if (language == QLatin1String("es")) {
        if (i == 1)
            return PluralCategory::One;
        return million ? PluralCategory::Many : PluralCategory::Other;
    }
    // English and Turkish.
    return i == 1 ? PluralCategory::One : PluralCategory::Other;
}

bool usesOneForm(const QString& language, qint64 count) {
    // The category works on the magnitude, so -1 takes the form for one as well.
    return count == 1 || pluralCategory(language, count) == PluralCategory::One;
}

}  // namespace tavix
