/*
 * Reduces free-form copy names to a language tag and turns such a tag into a label suffix or a
 * sort rank. Extraction tries the explicit tag words over the whole name first, and only then
 * looks for a weaker French word behind any leading pipe prefix. The patterns are function-local
 * statics, built on first use and shared by later calls.
 */
#include "core/quality/language_tag.h"

#include <QRegularExpression>

namespace tavix {

namespace {

const QRegularExpression& tagPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9])(TRUEFRENCH|VOSTFR|VOST|MULTI|VFF|VFQ|VFI|VF|VO)(?![A-Za-z0-9])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& leadingPipePattern() {
    // The repeated group takes several prefixes in a row, with the blanks after each: "|EU| |FR|
    // Film" leaves "Film".
    static const QRegularExpression pattern(QStringLiteral("^(\\|[^|]*\\|\\s*)+"));
    return pattern;
}

const QRegularExpression& weakFrenchPattern() {
    static const QRegularExpression pattern(QStringLiteral("(?<![A-Za-z0-9])(FR|FRENCH)(?![A-Za-z0-9])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString canonicalTag(const QString& word) {
    const QString upper = word.toUpper();
    if (upper == QLatin1String("VOSTFR") || upper == QLatin1String("VOST"))
        return QStringLiteral("VOSTFR");
    if (upper == QLatin1String("MULTI"))
        return QStringLiteral("MULTI");
    if (upper == QLatin1String("VO"))
        return QStringLiteral("VO");
    // TRUEFRENCH, VFF, VFQ, VFI and VF all name the French dub.
    return QStringLiteral("VF");
}

}  // namespace

std::optional<QString> extractLanguageTag(const QString& rawName) {
    if (rawName.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch tag = tagPattern().match(rawName);
    if (tag.hasMatch())
        return canonicalTag(tag.captured(1));
    // A "|FR|" prefix says which country's list the copy came from, not
    // which language it speaks; only a French word in the name itself counts.
    QStringView rest(rawName);
    // "|FR| Film" gives no tag, as only "Film" is searched, while "|FR| Film FRENCH" gives "VF".
    // The explicit words above were searched in the prefix too, so "|VF| Film" has already
    // returned.
    const QRegularExpressionMatch prefix = leadingPipePattern().match(rawName);
    if (prefix.hasMatch())
        rest = rest.mid(prefix.capturedEnd());
    if (weakFrenchPattern().match(rest).hasMatch())
        return QStringLiteral("VF");
    return std::nullopt;
}

QString enrichedQualityLabel(const QString& label, const std::optional<QString>& tag) {
    // An empty label stays empty even with a tag, so a bare separator and tag never appear.
    if (label.isEmpty())
        return QString();
    if (!tag)
        return label;
    return label + kLabelSeparator + *tag;
}

int languageTagOrder(const std::optional<QString>& tag) {
    if (!tag)
        return 4;
    if (*tag == QLatin1String("VF"))
        return 0;
    if (*tag == QLatin1String("MULTI"))
        return 1;
    if (*tag == QLatin1String("VOSTFR"))
        return 2;
    if (*tag == QLatin1String("VO"))
        return 3;
    return 4;
}

}  // namespace tavix
