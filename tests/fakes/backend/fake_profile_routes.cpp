#include "fakes/backend/fake_profile_routes.h"

#include <QJsonArray>

namespace tavix::fakes {

FakeProfileRoutes::FakeProfileRoutes(FakeBackend& backend, FakeSourceRoutes& sources)
    : m_backend(backend), m_sources(sources) {
    install();
}

void FakeProfileRoutes::install() {
    m_backend.route("GET", QStringLiteral("/profiles"), [this](const BackendRequest& request) {
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("profiles"), m_backend.profiles(*request.accountId)}});
    });

    m_backend.route("POST", QStringLiteral("/profiles"), [this](const BackendRequest& request) {
        const QString key = QString::fromUtf8(request.http.header("Idempotency-Key"));
        m_keys.append(key);
        const QString account = *request.accountId;
        if (!key.isEmpty() && m_answers.contains(account + QLatin1Char('|') + key))
            return FakeResponse::json(m_answers.value(account + QLatin1Char('|') + key), 201);

        const QJsonObject body = request.body();
        const QString name = body.value(QLatin1String("name")).toString().trimmed();
        if (name.isEmpty())
            return FakeBackend::error(422, QStringLiteral("A profile needs a name"));
        if (m_backend.profiles(account).size() >= kMaxProfiles)
            return FakeBackend::error(400, QStringLiteral("Validation failed: maximum 6 profiles"));

        const QJsonValue source = body.value(QLatin1String("source"));
        if (source.isObject()) {
            if (auto refusal = m_sources.formRefusal(account, source.toObject()))
                return *refusal;
        }
        const QString linked = body.value(QLatin1String("source_id")).toString();
        if (!linked.isEmpty() && !m_sources.ownsSource(account, linked))
            return FakeBackend::error(404, QStringLiteral("source not found"));

        QJsonObject extra;
        for (const auto* member : {"avatar_url", "is_kids", "kids_age"})
            extra.insert(QLatin1String(member), body.value(QLatin1String(member)));
        extra.insert(QStringLiteral("has_pin"), !body.value(QLatin1String("pin")).toString().isEmpty());
        extra.insert(QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z"));
        const QString profileId = m_backend.addProfile(account, name, extra);
        ++m_created;

        if (source.isObject())
            m_sources.addSourceFromForm(account, profileId, source.toObject());
        else if (!linked.isEmpty())
            m_sources.link(profileId, linked);

        QJsonObject profile;
        for (const QJsonValue& entry : m_backend.profiles(account)) {
            if (entry.toObject().value(QLatin1String("id")).toString() == profileId)
                profile = entry.toObject();
        }
        if (m_omitProfileId)
            profile = QJsonObject();
        const QJsonObject answer{{QStringLiteral("profile"), profile}};
        if (!key.isEmpty())
            m_answers.insert(account + QLatin1Char('|') + key, answer);
        return FakeResponse::json(answer, 201);
    });
}

}  // namespace tavix::fakes
