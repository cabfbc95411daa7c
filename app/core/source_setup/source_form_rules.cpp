/*
 * Turns the raw form input into a request that can be tested and sent, or into the text of the
 * first check that failed. validate trims the values, builds the playlist address for an Xtream
 * account and calls the day and guide checks in a fixed order. In the returned variants a plain
 * QString means an error text and the other alternative means success. Nothing here keeps state,
 * so the result depends on the arguments alone.
 */
#include "core/source_setup/source_form_rules.h"

#include <QUrl>

#include "core/source_setup/source_setup_texts.h"

namespace tavix {

QJsonObject NewSourceRequest::toJson() const {
    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("url"), url);
    if (epgUrl)
        body.insert(QStringLiteral("epg_url"), *epgUrl);
    if (autoSyncEveryDays)
        body.insert(QStringLiteral("auto_sync_every_days"), *autoSyncEveryDays);
    if (xtreamHost)
        body.insert(QStringLiteral("xtream_host"), *xtreamHost);
    if (xtreamUsername)
        body.insert(QStringLiteral("xtream_username"), *xtreamUsername);
    if (xtreamPassword)
        body.insert(QStringLiteral("xtream_password"), *xtreamPassword);
    return body;
}

namespace source_form_rules {

QString xtreamPlaylistUrl(const QString& host, const QString& username, const QString& password) {
    // No scheme is added and nothing is escaped, so the host has to bring its own scheme.
    return host + QStringLiteral("/get.php?username=") + username + QStringLiteral("&password=") + password +
           QStringLiteral("&type=m3u_plus");
}

std::variant<std::optional<qint64>, QString> parseAutoSyncEveryDays(bool enabled, const QString& days,
                                                                    const AppLocalizations& texts) {
    // With the switch off the typed days are not looked at, so leftover text in that field cannot
    // block the form. The empty optional is a success here, not an error.
    if (!enabled)
        return std::optional<qint64>();
    const QString text = days.trimmed();
    if (text.isEmpty())
        return std::optional<qint64>(kDefaultAutoSyncDays);
    bool ok = false;
    // " 14 " gives 14, while "1.5", "abc" or a number too large for 64 bits leave `ok` false and
    // get the not-an-integer text. "0" and "366" parse but fail the range check below.
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return source_setup_texts::daysNotInteger(texts);
    if (value < 1 || value > kMaxAutoSyncDays)
        return source_setup_texts::daysOutOfRange(texts);
    return std::optional<qint64>(value);
}

bool isValidEpgUrl(const QString& url) {
    // Strict mode refuses malformed addresses that Qt's default tolerant mode would try to
    // correct.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

QString toHttpScheme(const QString& url) {
    static const QString secure = QStringLiteral("https://");
    if (!url.startsWith(secure))
        return url;
    // Drops the 8 characters of the prefix and keeps the rest, an explicit port included.
    return QStringLiteral("http://") + url.mid(secure.size());
}

std::variant<NewSourceRequest, QString> validate(const SourceSetupInput& input,
                                                 const AppLocalizations& texts) {
    NewSourceRequest request;
    request.name = input.name.trimmed();
    if (request.name.isEmpty())
        return source_setup_texts::nameRequired(texts);

    // Only the chosen mode's fields are checked; what was typed for the other mode is ignored. In
    // playlist mode the Xtream values stay unset, which is what isXtream() goes by.
    if (input.xtream) {
        const QString host = input.host.trimmed();
        const QString username = input.username.trimmed();
        const QString password = input.password.trimmed();
        if (host.isEmpty() || username.isEmpty() || password.isEmpty())
            return source_setup_texts::fieldsRequired(texts);
        request.url = xtreamPlaylistUrl(host, username, password);
        request.xtreamHost = host;
        request.xtreamUsername = username;
        request.xtreamPassword = password;
    } else {
        request.url = input.m3uUrl.trimmed();
        if (request.url.isEmpty())
            return source_setup_texts::urlRequired(texts);
    }

    // Checked before the guide address, so when both are wrong the user sees the text about the
    // days.
    auto days = parseAutoSyncEveryDays(input.autoSync, input.autoSyncDays, texts);
    if (const QString* error = std::get_if<QString>(&days))
        return *error;
    request.autoSyncEveryDays = std::get<std::optional<qint64>>(days);

    const QString epg = input.epgUrl.trimmed();
    // A blank guide address counts as none: epgUrl stays unset and toJson leaves the key out.
    if (!epg.isEmpty()) {
        if (!isValidEpgUrl(epg))
            return source_setup_texts::invalidUrl(texts);
        request.epgUrl = epg;
    }
    return request;
}

}  // namespace source_form_rules
}  // namespace tavix
