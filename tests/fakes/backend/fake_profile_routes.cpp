/*
 * Serves profile creation, editing, ordering, deletion and unlocking. The profiles themselves live
 * in the backend and their sources in the source routes, while PIN hashes, times of wrong attempts
 * and replayable answers are kept here. A PIN change has to go through setPin, which keeps the
 * stored hash and the profile's "has_pin" in step. Handlers check their input before they write,
 * so a refused request leaves the profiles as they were. They dereference accountId untested, so a
 * request must carry an account when it reaches them.
 */
#include "fakes/backend/fake_profile_routes.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>

namespace tavix::fakes {

namespace {

bool isFourDigits(const QString& pin) {
    if (pin.size() != 4)
        return false;
    for (const QChar c : pin) {
        // The range is ASCII on purpose of the format: QChar::isDigit would also accept digits of
        // other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

FakeProfileRoutes::FakeProfileRoutes(FakeBackend& backend, FakeSourceRoutes& sources)
    : m_backend(backend), m_sources(sources) {
    install();
}

QByteArray FakeProfileRoutes::hashPin(const QByteArray& salt, const QString& pin) {
    return QCryptographicHash::hash(salt + pin.toUtf8(), QCryptographicHash::Sha256);
}

void FakeProfileRoutes::setPin(const QString& profileId, const QString& pin) {
    QJsonObject profile = m_backend.profile(profileId);
    if (pin.isEmpty()) {
        m_pins.remove(profileId);
    } else {
        // The 16 bytes are filled as four 32-bit words. A fresh salt for each PIN gives two
        // profiles with the same PIN different hashes.
        QByteArray salt(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
        m_pins.insert(profileId, {salt, hashPin(salt, pin)});
    }
    // A new or removed PIN starts without wrong attempts, which also ends a running 429 wait.
    m_failures.remove(profileId);
    profile.insert(QStringLiteral("has_pin"), !pin.isEmpty());
    m_backend.replaceProfile(profileId, profile);
}

bool FakeProfileRoutes::checkPin(const QString& profileId, const QString& pin) const {
    const auto stored = m_pins.constFind(profileId);
    // A profile without a PIN matches nothing, not even "", so the unlock route has to let such
    // profiles through before it asks here.
    if (stored == m_pins.constEnd())
        return false;
    const QByteArray given = hashPin(stored->salt, pin);
    // No early exit: the time does not tell how much of the PIN was right.
    unsigned char difference = 0;
    // Both hashes are SHA-256 results of 32 bytes, so one index fits both. Differing bits pile up
    // in the accumulator, which stays 0 only when all bytes agree.
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given.at(i) ^ stored->hash.at(i));
    return difference == 0;
}

void FakeProfileRoutes::install() {
    m_routes.add("GET", QStringLiteral("/profiles"), [this](const BackendRequest& request) {
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("profiles"), m_backend.profiles(*request.accountId)}});
    });
    installCreation();

    m_routes.add("PUT", QStringLiteral("/profiles/reorder"), [this](const BackendRequest& request) {
        const QString account = *request.accountId;
        QStringList ids;
        for (const QJsonValue& id : request.body().value(QLatin1String("profile_ids")).toArray())
            ids.append(id.toString());
        QStringList owned;
        for (const QJsonValue& entry : m_backend.profiles(account))
            owned.append(entry.toObject().value(QLatin1String("id")).toString());
        const QSet<QString> given(ids.begin(), ids.end());
        // Both tests are needed. Against owned a, b, c the list a, a, b has the right size but the
        // wrong set; against owned a, b the list a, b, a has the right set but the wrong size.
        if (ids.size() != owned.size() || given != QSet<QString>(owned.begin(), owned.end()))
            return FakeBackend::error(422, QStringLiteral("profile_ids must list every profile once"));
        m_backend.reorderProfiles(account, ids);
        return FakeResponse::json(QJsonObject{{QStringLiteral("profiles"), m_backend.profiles(account)}});
    });

    m_routes.add("PUT", QStringLiteral("/profiles/{p}"), [this](const BackendRequest& request) {
        const QString id = request.param(QStringLiteral("p"));
        if (!m_backend.ownsProfile(*request.accountId, id))
            return FakeBackend::error(404, QStringLiteral("profile not found"));
        const QJsonObject body = request.body();
        QJsonObject profile = m_backend.profile(id);
        if (body.contains(QLatin1String("name"))) {
            const QString name = body.value(QLatin1String("name")).toString().trimmed();
            if (name.isEmpty())
                return FakeBackend::error(422, QStringLiteral("A profile needs a name"));
            profile.insert(QStringLiteral("name"), name);
        }
        for (const auto* member : {"avatar_url", "is_kids", "kids_age"}) {
            // Without this test an absent member would be inserted as Undefined, which removes the
            // key from the profile.
            if (body.contains(QLatin1String(member)))
                profile.insert(QLatin1String(member), body.value(QLatin1String(member)));
        }
        // Keeps an absent "pin", which leaves the PIN alone, apart from an empty one, which
        // removes it.
        std::optional<QString> pin;
        if (body.contains(QLatin1String("pin"))) {
            pin = body.value(QLatin1String("pin")).toString();
            if (!pin->isEmpty() && !isFourDigits(*pin))
                return FakeBackend::error(422, QStringLiteral("A PIN is 4 digits"));
        }
        // This must precede setPin, which reads the profile back and updates "has_pin". In the
        // other order this older copy would overwrite the new flag.
        m_backend.replaceProfile(id, profile);
        if (pin)
            setPin(id, *pin);
        return FakeResponse::json(m_backend.profile(id));
    });

    m_routes.add("DELETE", QStringLiteral("/profiles/{p}"), [this](const BackendRequest& request) {
        const QString id = request.param(QStringLiteral("p"));
        if (!m_backend.ownsProfile(*request.accountId, id))
            return FakeBackend::error(404, QStringLiteral("profile not found"));
        m_backend.removeProfile(id);
        m_pins.remove(id);
        m_failures.remove(id);
        return FakeResponse::empty(204);
    });

    m_routes.add("POST", QStringLiteral("/profiles/{p}/unlock"), [this](const BackendRequest& request) {
        const QString id = request.param(QStringLiteral("p"));
        if (!m_backend.ownsProfile(*request.accountId, id))
            return FakeBackend::error(404, QStringLiteral("profile not found"));
        if (!m_pins.contains(id))
            return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
        const qint64 now = m_backend.clock().nowMs();
        QList<qint64>& failures = m_failures[id];
        // Drops attempts that have left the window; one exactly 15 minutes old no longer counts.
        failures.erase(std::remove_if(failures.begin(), failures.end(),
                                      [now](qint64 at) { return now - at >= kFailureWindowMs; }),
                       failures.end());
        // Comes before the PIN check, so even the right PIN is refused during the wait. Refused
        // requests are not recorded and so do not prolong it.
        if (failures.size() >= kMaxFailures) {
            // The wait ends when the fifth-latest failure leaves the window. With failures at
            // minutes 0 to 4 and a request at minute 5, that is minute 0 + 15 - 5, or 10 minutes.
            const qint64 waitMs = failures.at(failures.size() - kMaxFailures) + kFailureWindowMs - now;
            FakeResponse refusal = FakeBackend::error(429, QStringLiteral("too_many_attempts"));
            // Rounded up to whole seconds, so 1500 ms gives 2 and a client that waits as told does
            // not come back early.
            refusal.headers.append(
                {QByteArrayLiteral("Retry-After"), QByteArray::number((waitMs + 999) / 1000)});
            return refusal;
        }
        if (!checkPin(id, request.body().value(QLatin1String("pin")).toString())) {
            failures.append(now);
            return FakeBackend::error(401, QStringLiteral("invalid_pin"));
        }
        failures.clear();
        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

void FakeProfileRoutes::installCreation() {
    m_routes.add("POST", QStringLiteral("/profiles"), [this](const BackendRequest& request) {
        const QString key = QString::fromUtf8(request.http.header("Idempotency-Key"));
        m_keys.append(key);
        const QString account = *request.accountId;
        // The key counts per account, and the body is not compared: a repeated key gets the stored
        // answer even if the new body differs.
        if (!key.isEmpty() && m_answers.contains(account + QLatin1Char('|') + key))
            return FakeResponse::json(m_answers.value(account + QLatin1Char('|') + key), 201);

        const QJsonObject body = request.body();
        const QString name = body.value(QLatin1String("name")).toString().trimmed();
        if (name.isEmpty())
            return FakeBackend::error(422, QStringLiteral("A profile needs a name"));
        const QString pin = body.value(QLatin1String("pin")).toString();
        if (!pin.isEmpty() && !isFourDigits(pin))
            return FakeBackend::error(422, QStringLiteral("A PIN is 4 digits"));
        if (m_backend.profiles(account).size() >= kMaxProfiles)
            return FakeBackend::error(400, QStringLiteral("Validation failed: maximum 6 profiles"));

        const QJsonValue source = body.value(QLatin1String("source"));
        // Source refusals are settled before addProfile, so a rejected source leaves no profile
        // behind.
        if (source.isObject()) {
            if (auto refusal = m_sources.formRefusal(account, source.toObject()))
                return *refusal;
        }
        const QString linked = body.value(QLatin1String("source_id")).toString();
        if (!linked.isEmpty() && !m_sources.ownsSource(account, linked))
            return FakeBackend::error(404, QStringLiteral("source not found"));

        QJsonObject extra;
        // A member absent from the body is Undefined here, and inserting that adds no key.
        for (const auto* member : {"avatar_url", "is_kids", "kids_age"})
            extra.insert(QLatin1String(member), body.value(QLatin1String(member)));
        extra.insert(QStringLiteral("has_pin"), false);
        extra.insert(QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z"));
        const QString profileId = m_backend.addProfile(account, name, extra);
        if (!pin.isEmpty())
            setPin(profileId, pin);
        ++m_created;

        // When both are given, the "source" object wins and "source_id" is not linked, though its
        // ownership was still checked above.
        if (source.isObject())
            m_sources.addSourceFromForm(account, profileId, source.toObject());
        else if (!linked.isEmpty())
            m_sources.link(profileId, linked);

        QJsonObject profile = m_omitProfileId ? QJsonObject() : m_backend.profile(profileId);
        const QJsonObject answer{{QStringLiteral("profile"), profile}};
        // Only successes are stored, so a refused request can be corrected and sent again with the
        // same key. A replay repeats this answer as it was, including an empty profile.
        if (!key.isEmpty())
            m_answers.insert(account + QLatin1Char('|') + key, answer);
        return FakeResponse::json(answer, 201);
    });
}

}  // namespace tavix::fakes
