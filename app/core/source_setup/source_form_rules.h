#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

#include "core/l10n/app_localizations.h"

namespace tavix {

// What the user typed into the source setup form.
struct SourceSetupInput {
    bool xtream = true;
    QString name;
    QString m3uUrl;
    QString host;
    QString username;
    QString password;
    QString epgUrl;
    bool autoSync = false;
    QString autoSyncDays;
};

// A source ready to be tested and created: the checked, trimmed values.
struct NewSourceRequest {
    QString name;
    // The playlist address; for an Xtream account the panel's get.php address.
    QString url;
    std::optional<QString> epgUrl;
    std::optional<qint64> autoSyncEveryDays;
    // Set only for an Xtream account.
    std::optional<QString> xtreamHost;
    std::optional<QString> xtreamUsername;
    std::optional<QString> xtreamPassword;

    bool isXtream() const { return xtreamHost.has_value(); }
    // The creation request's body; absent values are left out.
    QJsonObject toJson() const;

    bool operator==(const NewSourceRequest&) const = default;
};

namespace source_form_rules {

inline constexpr qint64 kDefaultAutoSyncDays = 7;
inline constexpr qint64 kMaxAutoSyncDays = 365;

// The panel's playlist address built from the parts exactly as given: the
// panel receives them raw, as its own clients send them.
QString xtreamPlaylistUrl(const QString& host, const QString& username, const QString& password);

// The interval to send: none while the switch is off, 7 for an empty field.
// Returns the user's error text for a value that is no whole number or lies
// outside 1..365.
std::variant<std::optional<qint64>, QString> parseAutoSyncEveryDays(bool enabled, const QString& days,
                                                                    const AppLocalizations& texts);

// An http or https address with a host.
bool isValidEpgUrl(const QString& url);

// "https://…" becomes "http://…"; every other address (other case included)
// stays as it is.
QString toHttpScheme(const QString& url);

// The checks of the form in their order; the first failed check's text, or
// the request.
std::variant<NewSourceRequest, QString> validate(const SourceSetupInput& input,
                                                 const AppLocalizations& texts);

}  // namespace source_form_rules
}  // namespace tavix
