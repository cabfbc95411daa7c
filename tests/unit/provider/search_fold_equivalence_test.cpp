/*
 * Compares searchFold with a slower reference made of Qt's lower-casing and a replacement table,
 * which supplies the expected values. One test walks single UTF-16 units, the other joins units
 * into longer texts, where surrogate pairs and neighbouring letters come into play. A change to
 * the folding rules has to be made in both implementations.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

#include "base/text/search_fold.h"

namespace tavix {
namespace {

// The fold as first written: lower case, then each code point looked up in
// the table. The one-pass version in the catalogue code must agree with it on
// every input, or stored search keys would stop matching typed text.
QString referenceFold(const QString& text) {
    // Built once, on the first call. It needs lower-case keys only, because the text is lowered
    // before the lookup: "É" becomes "é", then "e".
    static const QHash<char32_t, QString> table = [] {
        QHash<char32_t, QString> t;
        const auto add = [&t](const QString& characters, const QString& replacement) {
            for (const char32_t c : characters.toUcs4()) {
                t.insert(c, replacement);
            }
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
    if (text.isEmpty()) {
        return {};
    }
    QString folded;
    // toUcs4() joins a valid surrogate pair into one code point and turns a lone surrogate into
    // U+FFFD, so searchFold has to do the same.
    for (const char32_t c : text.toLower().toUcs4()) {
        const auto it = table.constFind(c);
        // A replacement may be longer than its character: "Œ" ends up as "oe". Characters outside
        // the table are kept in lower case.
        folded += it != table.constEnd() ? *it : QString::fromUcs4(&c, 1);
    }
    return folded;
}

TEST(SearchFoldEquivalence, EveryBmpCharacterFoldsAsTheTableSays) {
    // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop. The range
    // includes the surrogates, each tested alone.
    for (char32_t c = 1; c < 0x10000; ++c) {
        const QString one = QString(QChar(char16_t(c)));
        ASSERT_EQ(searchFold(one), referenceFold(one)) << "U+" << std::hex << uint32_t(c);
    }
}

TEST(SearchFoldEquivalence, MixedTextsWithSurrogatesAgree) {
    const QString samples[] = {
        QStringLiteral("Étoile Noël Crème Ñandú ŒUVRE Æon Straße ÿ"),
        QString::fromUtf8("Emoji 😀 and 𝐁old"),
        QString(QChar(0xD800)) + QStringLiteral("lone high"),
        QStringLiteral("lone low") + QChar(0xDC00),
        QString(QChar(0xDBFF)) + QChar(0xD800) + QChar(0xDFFF),
        QStringLiteral("İstanbul ǅ ΣΑΣ"),
    };
    for (const QString& s : samples) {
        EXPECT_EQ(searchFold(s), referenceFold(s)) << s.toStdString();
    }
    // The fixed seed makes a failing round repeatable.
    QRandomGenerator rng(7);
    for (int round = 0; round < 2000; ++round) {
        QString s;
        // Gives 0 to 11 units, so empty strings are tested too.
        const int length = int(rng.bounded(12));
        for (int i = 0; i < length; ++i) {
            // Mostly Latin-1 and Latin Extended, some surrogates.
            const quint32 pick = rng.bounded(10);
            // Out of ten picks, 0 to 5 give U+0020 to U+018F, 6 and 7 give a surrogate from U+D800
            // to U+DFFF, and 8 and 9 give any unit from U+0001 to U+FFFF.
            const char16_t c = pick < 6   ? char16_t(0x20 + rng.bounded(0x170))
                               : pick < 8 ? char16_t(0xD800 + rng.bounded(0x800))
                                          : char16_t(rng.bounded(0xFFFF) + 1);
            s.append(QChar(c));
        }
        ASSERT_EQ(searchFold(s), referenceFold(s)) << "round " << round;
    }
}

}  // namespace
}  // namespace tavix
