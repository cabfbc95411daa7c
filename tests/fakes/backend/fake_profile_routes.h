#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_source_routes.h"

namespace tavix::fakes {

// The profile routes as the backend contract answers them:
// - POST /profiles: 201 {"profile": {…}}, creating the source of a "source"
//   object with it (or linking the existing source named by "source_id"). A
//   request that repeats an Idempotency-Key gets the first answer again and
//   creates nothing. Refusals: 409 {"error": "source_already_exists"} for a
//   playlist address the account already has, 400 "Validation failed:
//   maximum 6 profiles" past the limit, 422 without a name or with a PIN
//   that is not 4 digits.
// - GET /profiles: {"profiles": […]}.
// - PUT /profiles/{id}: name, avatar, kids settings and the PIN ("" removes
//   it); answers the profile.
// - PUT /profiles/reorder {"profile_ids": […]}: exactly the account's ids.
// - DELETE /profiles/{id}: 204.
// - POST /profiles/{id}/unlock {"pin"}: 200 for the right PIN (or a profile
//   without one), 401 {"error": "invalid_pin"} for a wrong one, and 429 with
//   Retry-After once kMaxFailures wrong PINs fell within kFailureWindow.
// A PIN is kept apart from the profile as a salted hash; a profile only
// ever shows "has_pin". Another account's profile id answers 404.
class FakeProfileRoutes {
public:
    static constexpr int kMaxProfiles = 6;
    static constexpr int kMaxFailures = 5;
    static constexpr qint64 kFailureWindowMs = 15 * 60 * 1000;

    FakeProfileRoutes(FakeBackend& backend, FakeSourceRoutes& sources);

    // The Idempotency-Key of every POST /profiles in order ("" when absent).
    QStringList idempotencyKeys() const { return m_keys; }
    // Profiles actually created (replays not counted).
    int createdCount() const { return m_created; }
    // On: a success answers {"profile": {}} (no id) after creating.
    void setOmitProfileId(bool omit) { m_omitProfileId = omit; }
    // Gives a profile made with FakeBackend::addProfile a PIN ("" removes it).
    void setPin(const QString& profileId, const QString& pin);
    // Whether `pin` is the profile's PIN; every byte of the hashes is
    // compared, however early they differ.
    bool checkPin(const QString& profileId, const QString& pin) const;

private:
    struct StoredPin {
        QByteArray salt;
        QByteArray hash;
    };
    void install();
    void installCreation();
    static QByteArray hashPin(const QByteArray& salt, const QString& pin);

    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    FakeSourceRoutes& m_sources;
    QStringList m_keys;
    QHash<QString, QJsonObject> m_answers;
    QHash<QString, StoredPin> m_pins;
    // Times (ms) of the recent wrong PINs of each profile.
    QHash<QString, QList<qint64>> m_failures;
    int m_created = 0;
    bool m_omitProfileId = false;
};

}  // namespace tavix::fakes
