#include "base/text/search_fold.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace tavix {

namespace {

// The fold of one lower-case BMP character, or null when it stays. Every
// character of the fold table lies in Latin-1 or is U+0153.
const char* foldOf(char16_t c) {
    if (c < 0xDF) {
        return nullptr;
    }
    if (c == 0x0153) {
        return "oe";
    }
    if (c > 0xFF) {
        return nullptr;
    }
    static const char* const kLatin1[0x100 - 0xDF] = {
        "ss",                                  // ß DF
        "a",     "a",     "a", "a", "a", "a",  // à á â ã ä å E0-E5
        "ae",                                  // æ E6
        "c",                                   // ç E7
        "e",     "e",     "e", "e",            // è é ê ë E8-EB
        "i",     "i",     "i", "i",            // ì í î ï EC-EF
        nullptr,                               // ð F0
        "n",                                   // ñ F1
        "o",     "o",     "o", "o", "o",       // ò ó ô õ ö F2-F6
        nullptr, nullptr,                      // ÷ ø F7 F8
        "u",     "u",     "u", "u",            // ù ú û ü F9-FC
        "y",                                   // ý FD
        nullptr,                               // þ FE
        "y",                                   // ÿ FF
    };
    return kLatin1[c - 0xDF];
}

}  // namespace

QString searchFold(const QString& text) {
    if (text.isEmpty())
        return {};
    // Folding runs for every catalogue row of a sync: one pass over the UTF-16
    // units into a buffer sized for the worst case (every unit doubling).
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    char16_t widest = 0;
    for (qsizetype i = 0; i < n; ++i)
        widest = std::max(widest, in[i].unicode());
    if (widest < 0x80) {
        // ASCII folds one unit to one: the text is sized exactly.
        QString folded(n, Qt::Uninitialized);
        QChar* out = folded.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = in[i].unicode();
            out[i] = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c);
        }
        return folded;
    }
    QString folded(2 * n, Qt::Uninitialized);
    QChar* out = folded.data();
    qsizetype used = 0;
    if (widest <= 0xFF) {
        // Latin-1 lower-cases one character to one (the capitals A-Z and
        // U+00C0-U+00DE but the sign U+00D7 move up by 0x20), so no
        // lower-case copy is needed before the fold.
        for (qsizetype i = 0; i < n; ++i) {
            char16_t c = in[i].unicode();
            if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                c = char16_t(c + 32);
            if (const char* replacement = foldOf(c)) {
                for (const char* r = replacement; *r; ++r)
                    out[used++] = QChar(char16_t(*r));
            } else {
                out[used++] = QChar(c);
            }
        }
        folded.truncate(used);
        return folded;
    }
    const QString lower = text.toLower();
    const QChar* p = lower.constData();
    const qsizetype m = lower.size();
    if (2 * m > folded.size()) {
        folded.resize(2 * m);
        out = folded.data();
    }
    for (qsizetype i = 0; i < m; ++i) {
        const char16_t c = p[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < m && QChar::isLowSurrogate(p[i + 1].unicode())) {
            out[used++] = p[i];
            out[used++] = p[++i];
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate becomes U+FFFD, as a round trip through UCS-4 makes it.
            out[used++] = QChar(QChar::ReplacementCharacter);
        } else if (c == 0xFEFF) {
            // A byte-order mark never reached the folded text of the first
            // version (each character went through a UCS-4 decode, which
            // drops it); keys stored by it must keep matching.
        } else if (const char* replacement = foldOf(c)) {
            for (const char* r = replacement; *r; ++r)
                out[used++] = QChar(char16_t(*r));
        } else {
            out[used++] = p[i];
        }
    }
    folded.truncate(used);
    return folded;
}

QString buildFts5Query(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = searchFold(text.trimmed()).split(separators, Qt::SkipEmptyParts);
    QStringList terms;
    for (const QString& piece : pieces) {
        if (piece.toUcs4().size() >= 2)
            terms += piece + QLatin1Char('*');
    }
    return terms.join(QLatin1Char(' '));
}

QString escapeLikePattern(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped;
}

}  // namespace tavix
