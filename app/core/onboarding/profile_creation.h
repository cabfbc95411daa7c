#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/api/http_response.h"
#include "core/onboarding/onboarding_services.h"
#include "core/sources/source_form_data.h"

namespace tavix {

class HttpClient;

// The body of POST /profiles.
struct NewProfileRequest {
    QString name;
    QString avatarUrl;
    bool isKids = false;
    // Only for a kids profile; null otherwise.
    std::optional<int> kidsAge;
    // The 4-digit PIN, or "" for a profile without one.
    QString pin;
    // At most one of the two: a source created with the profile, or an
    // existing source of the account linked to it.
    std::optional<SourceFormData> source;
    std::optional<QString> sourceId;

    // "name", "avatar_url", "is_kids", "kids_age", "pin", then "source" or
    // "source_id" when given.
    QByteArray toJsonText() const;
};

// The default avatar of a new profile.
inline constexpr auto kDefaultAvatarValue = "dicebear:lorelei:Felix";
inline constexpr auto kIdempotencyHeader = "Idempotency-Key";

// A random (version 4) UUID in its 36-character form.
QString newIdempotencyKey();

// Exactly four digits.
bool isValidProfilePin(const QString& text);

// POST /profiles with the idempotency header; throws RequestError.
QCoro::Task<HttpResponse> postNewProfile(std::shared_ptr<HttpClient> api, NewProfileRequest request,
                                         QString idempotencyKey);

// The "id" of the answer's "profile" object, when it is a non-empty text.
std::optional<QString> createdProfileId(const QJsonValue& answer);

// The first run after the first profile was created: the response cache is
// emptied, the profile selected and stored as the default, the profile and
// source lists reload (their failures are ignored) and the bootstrap step
// runs. Without a profile id only the has-sources answer and the profile list
// reload. Stops as soon as `isAlive` turns false after a wait. True when the
// caller should now open "/home".
QCoro::Task<bool> completeFirstRun(OnboardingServices services, std::optional<QString> profileId,
                                   std::function<bool()> isAlive);

}  // namespace tavix
