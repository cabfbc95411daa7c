/*
 * Reads platform entries from the backend's JSON and builds the address of a platform's logo. A
 * reply is read element by element, and an error in one is thrown again with its position added to
 * the key path. Required keys are strict, while optional ones fall back to defaults. The logo path
 * is kept as received and checked only when logoUrl() joins it to the configured address.
 */
#include "core/catalogue/platform_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <cmath>
#include <limits>

#include "models/json_read_error.h"

namespace tavix {

namespace {

// Ends without a slash: the logo path has to bring its own, which logoUrl() checks.
const QLatin1String kLogoSizePath("/t/p/w92");

// A JSON number that is a whole number and fits an id.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^53: beyond it a double no longer tells neighbouring integers apart.
    constexpr double kExact = 9007199254740992.0;
    // 12.0 passes as 12, while 12.5 is refused; so is a number sent as text, by the type check
    // above.
    if (!std::isfinite(number) || std::floor(number) != number || std::abs(number) > kExact)
        return std::nullopt;
    return value.toInteger();
}

}  // namespace

QString PlatformProvider::logoUrl(const QString& imageBase) const {
    if (logoPath.isEmpty() || imageBase.isEmpty())
        return QString();
    QString base = imageBase;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl baseUrl(base);
    const QString scheme = baseUrl.scheme().toLower();
    if (!baseUrl.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        baseUrl.host().isEmpty())
        return QString();
    // The path comes from outside: it may only name a file under the
    // configured address, never reach another host or climb out of it.
    if (!logoPath.startsWith(QLatin1Char('/')) || logoPath.startsWith(QLatin1String("//")) ||
        logoPath.contains(QLatin1String("..")) || logoPath.contains(QLatin1Char('\\')) ||
        logoPath.contains(QLatin1Char('?')) || logoPath.contains(QLatin1Char('#')) ||
        logoPath.contains(QLatin1Char('@')) || logoPath.contains(QLatin1Char('%')))
        return QString();
    // Turns down spaces, control characters and DEL, which the checks above do not cover.
    for (const QChar c : logoPath) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    const QString address = base + kLogoSizePath + logoPath;
    // Parses the joined text once more and compares scheme, host and port with the base, so a path
    // that changed where the address leads yields an empty result.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host() != baseUrl.host() || url.port() != baseUrl.port() ||
        url.scheme().toLower() != scheme)
        return QString();
    return address;
}

PlatformProvider PlatformProvider::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    const QJsonObject object = json.toObject();
    PlatformProvider platform;
    const std::optional<qint64> id = wholeNumber(object.value(QLatin1String("id")));
    if (!id)
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("id"),
                            QStringLiteral("not an integer"));
    platform.id = *id;
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isString())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("name"), QStringLiteral("not a text"));
    platform.name = name.toString();
    const QJsonValue logo = object.value(QLatin1String("logo_path"));
    if (logo.isString())
        platform.logoPath = logo.toString();
    const QJsonValue backdrop = object.value(QLatin1String("backdrop_url"));
    if (backdrop.isString())
        platform.backdropUrl = backdrop.toString();
    // A missing, fractional or textual count becomes 0 rather than failing the platform, unlike
    // the id.
    platform.count = wholeNumber(object.value(QLatin1String("count"))).value_or(0);
    return platform;
}

QList<PlatformProvider> platformProvidersFromReply(const QJsonValue& body) {
    // toObject() gives an empty object for any other kind of value, so a body that is not an
    // object ends in the same error as a missing list.
    const QJsonValue list = body.toObject().value(QLatin1String("providers"));
    if (!list.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("providers"),
                            QStringLiteral("not a list"));
    QList<PlatformProvider> platforms;
    int index = 0;
    for (const QJsonValue& value : list.toArray()) {
        try {
            platforms.append(PlatformProvider::fromJson(value));
        } catch (const JsonReadError& error) {
            // A bad id in the third element is reported as "providers[2].id"; an element that is
            // no object has an empty key path and gives just "providers[2]". The kind is kept, the
            // message replaced.
            const QString key = QStringLiteral("providers[%1]").arg(index);
            throw JsonReadError(error.kind(),
                                error.keyPath().isEmpty() ? key : key + QLatin1Char('.') + error.keyPath(),
                                QStringLiteral("malformed platform"));
        }
        ++index;
    }
    return platforms;
}

}  // namespace tavix
