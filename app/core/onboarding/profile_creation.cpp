/*
 * Builds and sends the request that creates a profile, reads the new id from the answer and runs
 * the first-run steps that follow. The caller makes the idempotency key and passes it to
 * postNewProfile(), which lets several attempts share one key. The id from createdProfileId() then
 * goes to completeFirstRun(), where a missing id selects a shorter path. The coroutines take their
 * arguments by value, so these outlive the caller's own variables across each wait.
 */
#include "core/onboarding/profile_creation.h"

#include <QJsonObject>
#include <QUuid>

#include "core/api/http_client.h"

namespace tavix {

QByteArray NewProfileRequest::toJsonText() const {
    // A list keeps the order given here, while a QJsonObject would sort its keys. A profile that
    // is not for kids still sends "kids_age", as null.
    QList<QPair<QString, QByteArray>> members{
        {QStringLiteral("name"), encodeJsonValue(name)},
        {QStringLiteral("avatar_url"), encodeJsonValue(avatarUrl)},
        {QStringLiteral("is_kids"), encodeJsonValue(isKids)},
        {QStringLiteral("kids_age"), kidsAge ? encodeJsonValue(*kidsAge) : QByteArrayLiteral("null")},
        {QStringLiteral("pin"), encodeJsonValue(pin)},
    };
    // An inline source wins if both are set, so the body carries at most one of "source" and
    // "source_id".
    if (source)
        members.append({QStringLiteral("source"), source->toJsonText()});
    else if (sourceId)
        members.append({QStringLiteral("source_id"), encodeJsonValue(*sourceId)});
    return orderedJsonObject(members);
}

QString newIdempotencyKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool isValidProfilePin(const QString& text) {
    if (text.size() != 4)
        return false;
    for (const QChar c : text) {
        // The range check admits ASCII digits only, whereas QChar::isDigit() would accept digits
        // of other scripts too. "12a4" fails here, "123" already at the length.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QCoro::Task<HttpResponse> postNewProfile(std::shared_ptr<HttpClient> api, NewProfileRequest request,
                                         QString idempotencyKey) {
    HttpRequest post = HttpRequest::make("POST", QStringLiteral("/profiles"));
    // Sent as text so that the members keep their order.
    post.body = request.toJsonText();
    post.setHeader(kIdempotencyHeader, idempotencyKey.toUtf8());
    auto sending = api->send(std::move(post));
    HttpResponse response = co_await sending;
    co_return response;
}

std::optional<QString> createdProfileId(const QJsonValue& answer) {
    // toObject() on anything but an object gives an empty one, so a missing or misshapen level
    // ends as an undefined value and no id. A numeric id is refused as well.
    const QJsonValue id =
        answer.toObject().value(QLatin1String("profile")).toObject().value(QLatin1String("id"));
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

QCoro::Task<bool> completeFirstRun(OnboardingServices services, std::optional<QString> profileId,
                                   std::function<bool()> isAlive) {
    // Without an id there is nothing to select or store, so the cache clearing and the bootstrap
    // step are skipped too.
    if (!profileId) {
        services.invalidateWithoutProfile();
        co_return true;
    }
    const QString id = *profileId;
    {
        auto clearing = services.clearResponseCache();
        co_await clearing;
    }
    if (!isAlive())
        co_return false;
    services.selectProfile(id);
    {
        auto saving = services.saveDefaultProfile(id);
        co_await saving;
    }
    // Invalidated once the new profile is selected and stored, and before the waits below, so that
    // they wait for the reloaded lists. Errors from the cache, the saving or the bootstrap step
    // are not caught here and reach the caller.
    services.invalidateAfterCreation();

    // A failed reload skips the rest of the waiting, never the rest of the run.
    try {
        auto profiles = services.awaitProfiles();
        co_await profiles;
        if (!isAlive())
            co_return false;
        auto sources = services.awaitSources();
        co_await sources;
    } catch (...) {
    }
    if (!isAlive())
        co_return false;

    {
        auto bootstrap = services.runBootstrap();
        co_await bootstrap;
    }
    co_return isAlive();
}

}  // namespace tavix
