/*
 * Sends membership changes of custom lists to the backend, then invalidates the holders that show
 * them. Adding and removing share one path and differ in the HTTP method alone; creating a list
 * posts its name, reads the new list from the reply and adds the title with a second request. The
 * health check comes first, then the current profile is awaited, because its id is part of the
 * addresses. Invalidation comes last, so a failed request throws past it and the holders are not
 * reloaded.
 */
#include "providers/custom_list_actions.h"

#include <QJsonObject>

#include "core/api/http_client.h"
#include "core/api/offline_action_exception.h"
#include "core/api/path_segment.h"
#include "core/lists/custom_list_identity.h"
#include "models/json_read_error.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/custom_list_providers.h"
#include "providers/profile_providers.h"

namespace tavix {

namespace {

QString customListCollectionPath(const Profile& profile) {
    return QStringLiteral("/profiles/%1/lists/").arg(pathSegment(profile.id()));
}

// The collection path already ends in a slash: profile p1, list l2 and channel c3 give
// /profiles/p1/lists/l2/items/c3.
QString customListItemPath(const Profile& profile, const QString& listId, const QString& channelId) {
    return customListCollectionPath(profile) + pathSegment(listId) + QStringLiteral("/items/") +
           pathSegment(channelId);
}

// The client comes by reference, so the caller must keep it alive until this task ends; both
// callers hold their own handle in a local across the await.
QCoro::Task<void> sendCustomListItem(HttpClient& client, QByteArray method, QString path, QJsonObject body) {
    HttpRequest request = HttpRequest::make(method, path);
    // A removal names its item with the same body (deleteResource sends none).
    if (!body.isEmpty())
        request.setJsonBody(body);
    auto sending = client.send(std::move(request));
    co_await sending;
}

}  // namespace

void invalidateListMembership(ProviderContainer& container, const QString& listId, const QString& channelId) {
    container.invalidate(customListItemsProvider(listId));
    container.invalidate(customListsProvider);
    container.invalidate(listsForChannelProvider(channelId));
}

void CustomListActions::assertHealthy() const {
    assertApiHealthy(m_container->read(isApiDegradedProvider));
}

QCoro::Task<void> CustomListActions::addItemForChannel(QString listId, Channel channel) {
    return changeItem("POST", std::move(listId), std::move(channel));
}

QCoro::Task<void> CustomListActions::removeItemForChannel(QString listId, Channel channel) {
    return changeItem("DELETE", std::move(listId), std::move(channel));
}

QCoro::Task<void> CustomListActions::changeItem(QByteArray method, QString listId, Channel channel) {
    // This runs inside the coroutine, so a refusal reaches whoever awaits the task. Past the first
    // await the body uses its own parameters and the container, not this object, so the container
    // must outlive the task.
    assertHealthy();
    ProviderContainer& container = *m_container;
    auto profiling = container.future(currentProfileProvider);
    const Profile profile = co_await profiling;
    const auto client = container.read(apiClientProvider);
    auto sending = sendCustomListItem(*client, method, customListItemPath(profile, listId, channel.id()),
                                      customListItemBody(channel));
    co_await sending;
    invalidateListMembership(container, listId, channel.id());
}

QCoro::Task<CustomList> CustomListActions::createAndAddItem(QString name, QString channelId,
                                                            std::optional<Channel> channel) {
    assertHealthy();
    ProviderContainer& container = *m_container;
    auto profiling = container.future(currentProfileProvider);
    const Profile profile = co_await profiling;
    const auto client = container.read(apiClientProvider);
    // The name goes as a JSON value: never part of an address.
    auto creating =
        client->post(customListCollectionPath(profile), QJsonObject{{QStringLiteral("name"), name}});
    const HttpResponse created = co_await creating;
    // The reply is checked before the second request: without the new list's id there is no
    // address to add the title to.
    if (!created.json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    const QJsonValue listJson = created.json.toObject().value(QStringLiteral("list"));
    if (!listJson.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("list"),
                            QStringLiteral("expected an object"));
    const CustomList list = CustomList::fromJson(listJson.toObject(), QStringLiteral("list"));

    // No channel leaves the body empty, so channelId "a" alone posts to item "a" without a body. A
    // channel with a non-empty body is addressed by its own id instead.
    const QJsonObject body = channel ? customListItemBody(*channel) : QJsonObject();
    const QString itemId = !body.isEmpty() ? channel->id() : channelId;
    auto adding = sendCustomListItem(*client, "POST", customListItemPath(profile, list.id(), itemId), body);
    co_await adding;
    invalidateListMembership(container, list.id(), channelId);
    co_return list;
}

const ValueProvider<std::shared_ptr<CustomListActions>> customListActionsProvider(
    "customListActionsProvider",
    [](Ref& ref) { return std::make_shared<CustomListActions>(ref.container()); });

}  // namespace tavix
