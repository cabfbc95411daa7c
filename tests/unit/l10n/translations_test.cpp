/*
 * Compares the translation sources with each other and with the code that uses them. readTs()
 * turns one .ts file into a map from id to text; one test holds Spanish, French and Turkish
 * against English in both directions, another scans the app sources for ids and looks them up in
 * the English map. Together they form a chain: an id found in the code must be in English, and an
 * id in English must be in the other three. The last test works on installed translators instead
 * and asks for one of Qt's own texts.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "core/l10n/app_localizations.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

// The source tree, as the build gives it: __FILE__ may be relative to the
// build folder when a compiler cache rewrites paths.
QDir sourceRoot() { return QDir(QStringLiteral(TAVIX_SOURCE_DIR)); }

struct Entry {
    QString translation;
    bool finished = true;
};

// id → entry of one .ts file.
QMap<QString, Entry> readTs(const QString& language) {
    QFile file(sourceRoot().filePath(QStringLiteral("app/l10n/tavix_%1.ts").arg(language)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QMap<QString, Entry> entries;
    QXmlStreamReader xml(&file);
    // Set at a message's start tag and used at the translation inside it, so it has to outlive a
    // single turn of the loop.
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
            EXPECT_FALSE(id.isEmpty()) << language.toStdString() << ": a message without an id";
            // Tested at this point because insert() further down replaces an earlier entry without
            // a word.
            EXPECT_FALSE(entries.contains(id))
                << language.toStdString() << ": duplicate id " << id.toStdString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Entry entry;
            // Qt Linguist puts a type such as "unfinished" or "vanished" only on entries that are
            // not in normal use, so a missing type means finished.
            entry.finished = type.isEmpty();
            // Plural translations keep their forms in child elements. This mode joins their text,
            // where the default mode would raise a parse error.
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            entries.insert(id, entry);
        }
    }
    // Malformed XML also makes atEnd() true and ends the loop, so the error has to be asked for
    // afterwards.
    EXPECT_FALSE(xml.hasError()) << language.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

// Returns the distinct markers: "%1 of %2, %1" gives %1 and %2. As a set it ignores order and
// repeats, so a translation may move a marker but not drop or add one.
QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|n)"));
    QSet<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(0));
    return found;
}

TEST(Translations, EveryTextExistsInEveryLanguage) {
    const auto english = readTs(QStringLiteral("en"));
    // With an empty map the comparisons below would run zero times and report nothing.
    ASSERT_FALSE(english.isEmpty());
    for (const QString& language : {QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("tr")}) {
        SCOPED_TRACE(language.toStdString());
        const auto other = readTs(language);
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString& id = it.key();
            // Fatal, because value() returns a default Entry for a missing id, and its empty text
            // would only add misleading failures.
            ASSERT_TRUE(other.contains(id)) << "missing id " << id.toStdString();
            const Entry& entry = other.value(id);
            EXPECT_TRUE(entry.finished) << id.toStdString() << " is not finished";
            EXPECT_FALSE(entry.translation.trimmed().isEmpty()) << id.toStdString() << " is empty";
            EXPECT_EQ(placeholders(entry.translation), placeholders(it->translation))
                << id.toStdString() << " has other placeholders";
        }
        // The opposite direction finds ids that a translation has and English lacks.
        for (auto it = other.cbegin(); it != other.cend(); ++it)
            EXPECT_TRUE(english.contains(it.key())) << "id only here: " << it.key().toStdString();
    }
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        EXPECT_FALSE(it->translation.trimmed().isEmpty()) << it.key().toStdString() << " is empty in English";
}

// Every id the code asks for (qtTrId, qsTrId, the text accessors) is in the
// English file, so that no screen ever shows a bare id.
TEST(Translations, EveryIdTheCodeUsesIsTranslated) {
    const auto english = readTs(QStringLiteral("en"));
    // Captures a literal id directly after the opening bracket: qtTrId("a.b") gives a.b. An id
    // held in a variable is not found.
    static const QRegularExpression use(
        QStringLiteral(R"((?:qtTrId|qsTrId|QT_TRID_NOOP|QT_TRID_N_NOOP)\(\s*"([^"]+)\")"));
    // The optional second group picks up the other id when a call passes two literal strings.
    static const QRegularExpression accessor(
        QStringLiteral(R"(\b(?:text|countText)\(\s*"([^"]+)\"(?:,\s*"([^"]+)\")?)"));
    QStringList missing;
    int seen = 0;
    QDirIterator files(sourceRoot().filePath(QStringLiteral("app")), {"*.cpp", "*.h", "*.qml", "*.js"},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(file.readAll());
        const bool localizations = file.fileName().endsWith(QLatin1String("core/l10n/app_localizations.h"));
        for (const auto* pattern : {&use, &accessor}) {
            // The accessor pattern fits a call to any function named text, so it is applied to
            // this one header and skipped elsewhere.
            if (pattern == &accessor && !localizations)
                continue;
            for (auto it = pattern->globalMatch(code); it.hasNext();) {
                const auto match = it.next();
                // lastCapturedIndex() stops before an optional group that matched nothing, so a
                // call with one string gives one id.
                for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
                    const QString id = match.captured(group);
                    if (id.isEmpty())
                        continue;
                    ++seen;
                    if (!english.contains(id))
                        missing << QFileInfo(file.fileName()).fileName() + QLatin1String(": ") + id;
                }
            }
        }
    }
    // If the folder or the patterns stopped matching, the list of missing ids would be empty too;
    // this keeps such a scan from passing.
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tavix

namespace tavix {
namespace {

// The toolkit's own texts (standard dialog buttons and the like) follow the
// chosen language too, and go back to English with it.
TEST(Translations, TheToolkitsOwnTextsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* cancel;
    };
    // English comes last, after three other languages, so it also shows that the earlier
    // translators are gone. Translators are process-wide, and this order leaves English in place
    // for whatever runs next.
    const Case cases[] = {{"es", "Cancelar"}, {"fr", "Annuler"}, {"tr", "İptal"}, {"en", "Cancel"}};
    for (const Case& c : cases) {
        ASSERT_EQ(installTranslations(QString::fromLatin1(c.language)), QString::fromLatin1(c.language));
        // QPlatformTheme is the context under which Qt files the labels of its standard buttons.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel))
            << c.language;
    }
}

}  // namespace
}  // namespace tavix
