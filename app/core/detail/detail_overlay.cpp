/*
 * Combines a catalogue channel with the backend's detail JSON and picks genres and logo for a
 * language. The field readers turn a missing, mistyped or empty value into nullopt, so the callers
 * can tell "nothing usable" from a real value and fall back.
 */
#include "core/detail/detail_overlay.h"

#include <QJsonArray>
#include <cmath>

namespace tavix {

namespace {

// Languages with their own suffixed genre and logo keys; any other language reads the plain key
// directly.
bool hasLanguageVariants(const QString& language) {
    return language == QLatin1String("fr") || language == QLatin1String("es") ||
           language == QLatin1String("tr");
}

std::optional<QString> overlayText(const QJsonObject& detail, const char* key) {
    const QJsonValue value = detail.value(QLatin1String(key));
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

// A number sent as a string, such as "7.5", is not converted and counts as absent.
std::optional<double> overlayNumber(const QJsonObject& detail, const char* key) {
    const QJsonValue value = detail.value(QLatin1String(key));
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return value.toDouble();
    return std::nullopt;
}

std::optional<qint64> overlayWholeNumber(const QJsonObject& detail, const char* key) {
    const auto number = overlayNumber(detail, key);
    // A value beyond the integer range is as unusable as a wrong type.
    if (!number || std::fabs(*number) > 9.0e15)
        return std::nullopt;
    // Drops the fraction towards zero: 142.9 gives 142. The bound above lies below 2^53, so the
    // cast cannot overflow.
    return static_cast<qint64>(std::trunc(*number));
}

}  // namespace

// No language is chosen here: the plain and the French fields are filled side by side.
Channel overlayDetailOnto(const Channel& channel, const QJsonObject& detail) {
    return channel.copyWith({
        .tmdbBackdropUrl = overlayText(detail, "backdrop_url"),
        .tmdbBackdropUrlFr = overlayText(detail, "backdrop_url_fr"),
        .tmdbCertification = overlayText(detail, "certification"),
        .tmdbOverview = overlayText(detail, "overview"),
        .tmdbOverviewFr = overlayText(detail, "overview_fr"),
        .tmdbPosterUrl = overlayText(detail, "poster_url"),
        .tmdbPosterUrlFr = overlayText(detail, "poster_url_fr"),
        .tmdbRating = overlayNumber(detail, "rating"),
        .tmdbRuntime = overlayWholeNumber(detail, "runtime"),
        .tmdbTitle = overlayText(detail, "title"),
        .tmdbTitleFr = overlayText(detail, "title_fr"),
        .tmdbYear = overlayWholeNumber(detail, "year"),
    });
}

QStringList genresFromDetail(const QJsonObject& detail, const QString& language) {
    QJsonValue list;
    if (hasLanguageVariants(language)) {
        const QJsonValue localized = detail.value(QStringLiteral("genres_") + language);
        // An empty localized array does not count: with "fr" and an empty "genres_fr", the list
        // stays unset and "genres" is read below.
        if (localized.isArray() && !localized.toArray().isEmpty())
            list = localized;
    }
    if (!list.isArray())
        list = detail.value(QStringLiteral("genres"));
    QStringList names;
    // toArray() gives an empty array for a missing or mistyped value, so the result is then an
    // empty list.
    for (const QJsonValue& name : list.toArray()) {
        if (name.isString() && !name.toString().isEmpty())
            names.append(name.toString());
    }
    return names;
}

std::optional<QString> logoFromDetail(const QJsonObject& detail, const QString& language) {
    if (hasLanguageVariants(language)) {
        const QByteArray key = "logo_url_" + language.toLatin1();
        // For "tr" this tries "logo_url_tr" first; a missing or empty text falls through to
        // "logo_url".
        if (auto logo = overlayText(detail, key.constData()))
            return logo;
    }
    return overlayText(detail, "logo_url");
}

}  // namespace tavix
