#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_source_routes.h"

namespace tavix::fakes {

// POST /profiles as the backend contract answers it: 201 {"profile": {…}},
// creating the source of a "source" object with it (or linking the existing
// source named by "source_id"). A request that repeats an Idempotency-Key
// gets the first answer again and creates nothing. Refusals: 409
// {"error": "source_already_exists"} for a playlist address the account
// already has, 400 "Validation failed: maximum 6 profiles" past the limit,
// 422 without a name. GET /profiles answers {"profiles": […]}. Installing it
// replaces the backend's own routes of both.
class FakeProfileRoutes {
public:
    static constexpr int kMaxProfiles = 6;

    FakeProfileRoutes(FakeBackend& backend, FakeSourceRoutes& sources);

    // The Idempotency-Key of every POST /profiles in order ("" when absent).
    QStringList idempotencyKeys() const { return m_keys; }
    // Profiles actually created (replays not counted).
    int createdCount() const { return m_created; }
    // On: a success answers {"profile": {}} (no id) after creating.
    void setOmitProfileId(bool omit) { m_omitProfileId = omit; }

private:
    void install();

    FakeBackend& m_backend;
    FakeSourceRoutes& m_sources;
    QStringList m_keys;
    QHash<QString, QJsonObject> m_answers;
    int m_created = 0;
    bool m_omitProfileId = false;
};

}  // namespace tavix::fakes
