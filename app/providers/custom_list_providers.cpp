/*
 * Loads the current profile's custom lists, the items of one list, the lists that hold a title and
 * a picture for a list. The three that call the backend await the current profile first, since its
 * id is in the address, and watch both client and profile so that a change of either runs them
 * again. Items arrive in two forms: full channels, parsed directly, and references, which are
 * resolved against the local catalogue. The picture holder makes no request of its own; it builds
 * on the lists and, when needed, on the items.
 */
#include "providers/custom_list_providers.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/lists/custom_list_identity.h"
#include "data/local/user_state_hydration.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"
#include "models/profile.h"
#include "models/source.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/database_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

QString customListsPath(const Profile& profile) {
    return QStringLiteral("/profiles/%1/lists/").arg(pathSegment(profile.id()));
}

// Field lookups need an object at the top level, so a reply that is an array or not JSON throws
// here instead of reading as an empty result.
QJsonObject customListReply(const HttpResponse& response) {
    if (!response.json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    return response.json.toObject();
}

// A reference of a list that the catalogue may resolve.
struct CustomListReference {
    // Zero stands for a reference that carries no id.
    qint64 tmdbId = 0;
    QString contentType;
    // These three stay unset when absent, while a missing content type becomes an empty string.
    std::optional<QString> sourceId;
    std::optional<QString> sourceLocalRef;
    std::optional<QString> channelName;
};

CustomListReference customListReferenceOf(const QJsonObject& json, const QString& path) {
    const JsonReader reader(json, path);
    CustomListReference reference;
    reference.tmdbId = reader.optionalTruncatedInteger("tmdb_id").value_or(0);
    reference.contentType = reader.optionalString("content_type").value_or(QString());
    reference.sourceId = reader.optionalString("source_id");
    reference.sourceLocalRef = reader.optionalString("source_local_ref");
    reference.channelName = reader.optionalString("channel_name");
    return reference;
}

}  // namespace

const Provider<QList<CustomList>> customListsProvider(
    "customListsProvider",
    [](Ref& ref) -> QCoro::Task<QList<CustomList>> {
        const auto client = ref.watch(apiClientProvider);
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        auto request = client->get(customListsPath(profile));
        const HttpResponse answer = co_await request;
        co_return CustomList::listFromJson(customListReply(answer).value(QStringLiteral("lists")),
                                           QStringLiteral("lists"));
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<QList<Channel>>> customListItemsProvider(
    "customListItemsProvider",
    [](Ref& ref, const QString& listId) -> QCoro::Task<QList<Channel>> {
        // The container is kept for the lookups after the awaits. Reading through it does not tie
        // this holder to the sources, the kids age or the repositories, so a change in those alone
        // does not reload the items.
        ProviderContainer* container = &ref.container();
        const auto client = ref.watch(apiClientProvider);
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        RequestOptions options;
        // One request is made and no later page is asked for, so a longer list is cut at this
        // limit.
        options.query.addQueryItem(QStringLiteral("limit"), QStringLiteral("50"));
        options.query.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
        options.query.addQueryItem(QStringLiteral("v"), QStringLiteral("2"));
        auto request =
            client->get(customListsPath(profile) + pathSegment(listId) + QStringLiteral("/items"), options);
        const HttpResponse answer = co_await request;
        const QJsonObject reply = customListReply(answer);
        const QJsonValue channels = reply.value(QStringLiteral("channels"));
        // The channels array is required: a reply without it is an error, not an empty list.
        if (!channels.isArray())
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("channels"),
                                QStringLiteral("expected a list"));
        QList<Channel> items;
        int index = 0;
        for (const QJsonValue& element : channels.toArray()) {
            // The path names the element in an error, so the third one is "channels[2]". One
            // element that is not an object fails the whole load.
            const QString path = QStringLiteral("channels[%1]").arg(index++);
            if (!element.isObject())
                throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("expected an object"));
            items.append(Channel::fromJson(element.toObject(), path));
        }
        // A missing or non-array value turns into an empty array here, so such a reply ends with
        // the channels alone and the sources are not resolved.
        const QJsonArray references = reply.value(QStringLiteral("virtual_items")).toArray();
        if (references.isEmpty())
            co_return items;

        // References resolve only within the profile's own sources and kids
        // rule, one after another.
        auto listing = resolveSourcesImmediately(*container);
        // The scope is built once, before the loop, so all references of this load are resolved
        // against the same sources and age limit.
        UserStateScope scope;
        for (const Source& source : co_await listing)
            scope.sourceIds.append(source.id());
        scope.maxAge = currentKidsAge(*container);
        const auto catalogue = container->read(localChannelRepositoryProvider);
        const auto detailCache = container->read(localDetailCacheRepositoryProvider);
        const auto clock = container->sharedClock();
        index = 0;
        for (const QJsonValue& element : references) {
            // The index advances before the check below, so paths keep the position in the reply:
            // with element 0 skipped, the next is still "virtual_items[1]".
            const QString path = QStringLiteral("virtual_items[%1]").arg(index++);
            // Unlike a malformed channel, a reference that is not an object is passed over and the
            // rest still load.
            if (!element.isObject())
                continue;
            const CustomListReference reference = customListReferenceOf(element.toObject(), path);
            auto resolving = resolveVirtualUserStateChannel(
                *catalogue, *detailCache, reference.sourceId, reference.sourceLocalRef, reference.tmdbId,
                reference.contentType, reference.channelName, scope, clock);
            if (std::optional<Channel> channel = co_await resolving)
                items.append(*channel);
        }
        co_return items;
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<QList<CustomList>>> listsForChannelProvider(
    "listsForChannelProvider",
    [](Ref& ref, const QString& channelId) -> QCoro::Task<QList<CustomList>> {
        const auto client = ref.watch(apiClientProvider);
        // The catalogue is read and not watched, so replacing the repository does not by itself
        // repeat the request.
        const auto catalogue = ref.read(localChannelRepositoryProvider);
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        RequestOptions options;
        // Without a catalogue row (or when it cannot be read) the backend
        // matches the id alone.
        try {
            // The await is inside the try as well, because a failure of the lookup surfaces there.
            // The query then stays empty and the request is still sent.
            auto finding = catalogue->findById(channelId);
            if (const std::optional<LocalChannel> row = co_await finding)
                options.query = listsForChannelQuery(*row);
        } catch (const std::exception&) {
        }
        auto request = client->get(
            customListsPath(profile) + QStringLiteral("channel/") + pathSegment(channelId), options);
        const HttpResponse answer = co_await request;
        co_return CustomList::listFromJson(customListReply(answer).value(QStringLiteral("lists")),
                                           QStringLiteral("lists"));
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<std::optional<QString>>> listPreviewUrlProvider(
    "listPreviewUrlProvider",
    [](Ref& ref, const QString& listId) -> QCoro::Task<std::optional<QString>> {
        auto listing = ref.watchFuture(customListsProvider);
        const QList<CustomList> lists = co_await listing;
        const auto list = std::find_if(lists.cbegin(), lists.cend(),
                                       [&listId](const CustomList& l) { return l.id() == listId; });
        if (list == lists.cend())
            co_return std::nullopt;
        // Returning here comes before the items are watched, so a list with its own preview
        // neither loads its items nor depends on them.
        if (list->previewImageUrl())
            co_return list->previewImageUrl();
        auto reading = ref.watchFuture(customListItemsProvider(listId));
        const QList<Channel> items = co_await reading;
        // The order of items outranks the kind of picture: if the first item has none, the second
        // only a logo and the third a poster, the second item's logo is taken.
        for (const Channel& item : items) {
            std::optional<QString> picture = item.tmdbPosterUrl();
            if (!picture)
                picture = item.coverUrl();
            if (!picture)
                picture = item.logoUrl();
            if (picture && !picture->isEmpty())
                co_return picture;
        }
        co_return std::nullopt;
    },
    Lifetime::KeepAlive);

// Registration runs during static initialisation. Objects in one source file are initialised in
// order of definition, so this must stay below customListsProvider.
const bool kCustomListHoldersRegistered = [] {
    addAccountBoundHolder(customListsProvider);
    return true;
}();

}  // namespace tavix
