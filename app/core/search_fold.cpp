/*
 * Prepares typed text for matching: searchFold removes case and accents, buildFts5Query builds a
 * full-text prefix query on top of it, and escapeLikePattern makes text literal inside a LIKE
 * pattern. The text being searched has to be folded the same way for folded terms to match it.
 */
#include "core/search_fold.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace tavix {
namespace {

// Built once, on first use, and only read afterwards. It lists lower-case letters only, so callers
// must lower the text before looking it up.
const QHash<char32_t, QString>& foldTable() {
    static const QHash<char32_t, QString> table = [] {
        QHash<char32_t, QString> t;
        const auto add = [&t](const QString& characters, const QString& replacement) {
            for (const char32_t c : characters.toUcs4())
                t.insert(c, replacement);
        };
        add(QStringLiteral("àáâäãå"), QStringLiteral("a"));
        add(QStringLiteral("ç"), QStringLiteral("c"));
        add(QStringLiteral("èéêë"), QStringLiteral("e"));
        add(QStringLiteral("ìíîï"), QStringLiteral("i"));
        add(QStringLiteral("òóôöõ"), QStringLiteral("o"));
        add(QStringLiteral("ùúûü"), QStringLiteral("u"));
        add(QStringLiteral("ñ"), QStringLiteral("n"));
        add(QStringLiteral("ýÿ"), QStringLiteral("y"));
        add(QStringLiteral("œ"), QStringLiteral("oe"));
        add(QStringLiteral("æ"), QStringLiteral("ae"));
        add(QStringLiteral("ß"), QStringLiteral("ss"));
        return t;
    }();
    return table;
}

}  // namespace

// "Œuvre Été" becomes "oeuvre ete". The result can be longer than the input, and characters
// outside the table pass through unchanged.
QString searchFold(const QString& text) {
    if (text.isEmpty())
        return {};
    const QString lower = text.toLower();
    const auto& table = foldTable();
    QString folded;
    folded.reserve(lower.size());
    for (const char32_t c : lower.toUcs4()) {
        const auto it = table.constFind(c);
        if (it != table.constEnd())
            folded += *it;
        else
            folded += QString::fromUcs4(&c, 1);
    }
    return folded;
}

// "L'Été à Paris" splits into l, ete, a and paris, and gives "ete* paris*": FTS5 then wants both
// words, each as a prefix. Splitting on everything but letters and digits keeps quotes and other
// query syntax out, and lower case turns a typed OR into an ordinary word. The result is empty
// when no piece is long enough.
QString buildFts5Query(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = searchFold(text.trimmed()).split(separators, Qt::SkipEmptyParts);
    QStringList terms;
    for (const QString& piece : pieces) {
        // Counts code points, so a single character stored as a surrogate pair is still one and is
        // dropped.
        if (piece.toUcs4().size() >= 2)
            terms += piece + QLatin1Char('*');
    }
    return terms.join(QLatin1Char(' '));
}

QString escapeLikePattern(const QString& text) {
    QString escaped = text;
    // The backslash must go first, or it would double those added for % and _. "50%" becomes
    // "50\%", which SQLite reads literally only if the LIKE names the backslash in an ESCAPE
    // clause.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped;
}

}  // namespace tavix
