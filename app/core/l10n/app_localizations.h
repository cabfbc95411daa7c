#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class QTranslator;

namespace tavix {

// A language outside the four was asked for directly.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    explicit UnsupportedLocaleError(const QString& locale);
};

// The user-visible texts in one language: English, Spanish, French or
// Turkish, from the app's compiled translations (Qt Linguist id-based), with
// English under every other language. Cheap to copy; immutable.
//
// Code with a view uses qsTrId()/qtTrId() with the language the root chose;
// code without one takes forPlatform().
class AppLocalizations {
public:
    // In order; the first is the fallback.
    static const QStringList& supportedLanguages();

    // The language code of a locale name ("fr-CA", "es_419", "iw"), lower
    // case, with deprecated codes replaced by their current ones ("iw" → "he").
    static QString languageCodeOf(const QString& localeName);
    // The first of the user's languages (in order) that the app speaks;
    // English when none is.
    static QString resolveLanguage(const QStringList& preferredLanguages);

    // The texts of that locale's language; region and script are ignored.
    // Throws UnsupportedLocaleError for any other language.
    static AppLocalizations lookup(const QLocale& locale);
    static AppLocalizations lookup(const QString& localeName);
    // The texts of the platform's languages, resolved as above.
    static AppLocalizations forPlatform();

    // "en", "es", "fr" or "tr".
    const QString& localeName() const { return m_localeName; }

    // The text with that id in this language (English when this language
    // lacks it, the id itself when no language has it).
    QString text(const char* id) const;
    // `oneId` for counts that take the form for one, else `otherId`; "%1" in
    // the text becomes the count.
    QString countText(const char* oneId, const char* otherId, qint64 count) const;

    QString year() const { return text("common_year"); }
    QString rating() const { return text("common_rating"); }
    QString add() const { return text("common_add"); }
    QString quality() const { return text("common_quality"); }
    QString name() const { return text("common_name"); }

    QString pageNotFound() const { return text("router_page_not_found"); }
    QString invalidDetailLink() const { return text("router_invalid_detail_link"); }

    QString bootstrapSyncFailed() const { return text("bootstrap_sync_failed"); }
    QString bootstrapRetry() const { return text("bootstrap_retry"); }
    QString bootstrapPreparing() const { return text("bootstrap_preparing"); }
    QString bootstrapContinueAnyway() const { return text("bootstrap_continue_anyway"); }
    QString bootstrapNote() const { return text("bootstrap_note"); }

    // "1 new item added", "N new items added".
    QString newItemsAdded(qint64 count) const {
        return countText("count_new_items_added_one", "count_new_items_added_other", count);
    }

private:
    explicit AppLocalizations(QString language);

    QString m_localeName;
    std::shared_ptr<const QTranslator> m_texts;
    std::shared_ptr<const QTranslator> m_english;
};

}  // namespace tavix
