/*
 * Both launch methods obtain an address, wait for the TMDB check and end in finish, the one place
 * that pushes the player or shows the notice. During a launch, addressOrNone turns a failed
 * resolution into a missing address. The resolve methods can also be called directly, and then
 * their failures reach the caller. An address already on the channel wins over building one, which
 * needs an Xtream id, the local row and the profile id.
 */
#include "core/playback/play_launcher.h"

#include <vector>

#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

const QString kLaunchStreamUrl = QStringLiteral("streamUrl");
const QString kLaunchTitle = QStringLiteral("title");
const QString kLaunchChannelId = QStringLiteral("channelId");

bool launchNeedsBuiltAddress(const Channel& channel) {
    return channel.streamUrl().isEmpty() && channel.xtreamId().has_value();
}

// An address resolution that fails (no profile, an unreadable catalogue)
// counts as no address: the user gets the notice, never a crash.
QCoro::Task<std::optional<QString>> addressOrNone(QCoro::Task<std::optional<QString>> resolving) {
    try {
        // The await has to sit inside the try block: handing the task on unawaited would let its
        // exception surface in the caller instead.
        co_return co_await resolving;
    } catch (...) {
        // The error text passes through redactSecrets before it reaches the log; keep it that way
        // when changing the message.
        diag("Player") << (QStringLiteral("address resolution failed: ") +
                           redactSecrets(describeError(std::current_exception())));
        co_return std::nullopt;
    }
}

}  // namespace

PlayLauncher::PlayLauncher(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

SnackBarMessage PlayLauncher::unavailableNotice() {
    QString text = qtTrId("play_launcher_unavailable");
    // qtTrId returns the id itself when no translation is loaded, so getting the id back means the
    // English text is needed.
    if (text == QLatin1String("play_launcher_unavailable"))
        text = QStringLiteral("Playback unavailable \u2014 check your source");
    SnackBarMessage message;
    message.text = text;
    message.duration = std::chrono::milliseconds(3000);
    return message;
}

QCoro::Task<bool> PlayLauncher::launch(QPointer<QObject> page, Channel channel, QVariantMap callerMap,
                                       std::optional<QString> title) {
    // Both start now and run side by side; the player opens after both.
    auto resolving = addressOrNone(resolveUrl(channel));
    auto validating = m_deps.ensureTmdbValidated(channel.id());
    const std::optional<QString> address = co_await resolving;
    co_await validating;

    QVariantMap map = callerMap;
    // The title is overwritten even when none is given, and then becomes empty, while a channel id
    // already in the caller's map is kept.
    map.insert(kLaunchTitle, title.value_or(QString()));
    if (!map.contains(kLaunchChannelId))
        map.insert(kLaunchChannelId, channel.id());
    auto finishing = finish(page, address, std::move(map));
    co_return co_await finishing;
}

QCoro::Task<bool> PlayLauncher::launchWithExtra(QPointer<QObject> page, Channel channel, QVariantMap map) {
    const QVariant given = map.value(kLaunchStreamUrl);
    std::optional<QString> address;
    // Only a non-empty QString counts as an address. A missing key, another type or an empty text
    // leads to a resolution below.
    if (given.typeId() == QMetaType::QString && !given.toString().isEmpty())
        address = given.toString();
    const QVariant mapChannel = map.value(kLaunchChannelId);
    const bool hasOwnId = mapChannel.typeId() == QMetaType::QString;
    // The map's own id takes precedence over the channel's. With channel "5" and "9" in the map,
    // both the check and the address lookup are for "9".
    const QString validationId = hasOwnId ? mapChannel.toString() : channel.id();

    if (address) {
        auto validating = m_deps.ensureTmdbValidated(validationId);
        co_await validating;
    } else {
        // The channel's own address may be used only when it is the item being played; for a
        // different id the local row has to be read.
        auto resolving = addressOrNone(!hasOwnId || mapChannel.toString() == channel.id()
                                           ? resolveUrl(channel)
                                           : resolveByChannelId(mapChannel.toString()));
        auto validating = m_deps.ensureTmdbValidated(validationId);
        address = co_await resolving;
        co_await validating;
    }
    auto finishing = finish(page, address, std::move(map));
    co_return co_await finishing;
}

QCoro::Task<bool> PlayLauncher::finish(QPointer<QObject> page, std::optional<QString> address,
                                       QVariantMap map) {
    // This test comes before the notice as well as the push, so a page that has gone gets neither.
    if (!page)
        co_return false;  // the page went away while the address was resolved
    if (!address || address->isEmpty()) {
        if (m_deps.showSnackBar)
            m_deps.showSnackBar(unavailableNotice());
        co_return false;
    }
    // The resolved address replaces whatever the map held under this key, so the player gets the
    // one tested above.
    map.insert(kLaunchStreamUrl, *address);
    m_deps.push(QLatin1String(kPlayerRoute), map);
    co_return true;
}

QCoro::Task<std::optional<QString>> PlayLauncher::resolveUrl(Channel channel) {
    if (!channel.streamUrl().isEmpty())
        co_return channel.streamUrl();
    if (!channel.xtreamId())
        co_return std::nullopt;
    const auto repository = m_deps.repository();
    const auto builder = m_deps.urlBuilder();
    // The row and the profile id are requested before either is awaited, so the two reads can
    // overlap. Both are awaited before a missing row is acted on.
    auto finding = repository->findById(channel.id());
    auto asking = m_deps.profileId();
    const std::optional<LocalChannel> row = co_await finding;
    const QString profileId = co_await asking;
    if (!row)
        co_return std::nullopt;
    auto building = builder->buildUrl(*row, profileId);
    co_return co_await building;
}

QCoro::Task<std::optional<QString>> PlayLauncher::resolveByChannelId(QString channelId) {
    const auto repository = m_deps.repository();
    const auto builder = m_deps.urlBuilder();
    auto finding = repository->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    if (!row)
        co_return std::nullopt;
    if (row->streamUrl && !row->streamUrl->isEmpty())
        co_return *row->streamUrl;
    if (!row->xtreamId)
        co_return std::nullopt;
    // The profile is asked for this late so that a row with a stored address, or one that cannot
    // be built, is answered without needing a profile.
    auto asking = m_deps.profileId();
    const QString profileId = co_await asking;
    auto building = builder->buildUrl(*row, profileId);
    co_return co_await building;
}

// The result has one entry per channel at the same position, none included. A missing profile or a
// failing lookup is not turned into none here; it is thrown to the caller.
QCoro::Task<QList<std::optional<QString>>> PlayLauncher::resolveUrls(QList<Channel> channels) {
    QList<std::optional<QString>> addresses;
    addresses.reserve(channels.size());
    bool anyToBuild = false;
    for (const Channel& channel : channels)
        anyToBuild = anyToBuild || launchNeedsBuiltAddress(channel);
    // When no address has to be built, the repository, the builder and the profile are left
    // untouched. Two channels with addresses and one with neither address nor Xtream id give two
    // addresses and one none.
    if (!anyToBuild) {
        for (const Channel& channel : channels)
            addresses.append(channel.streamUrl().isEmpty() ? std::nullopt
                                                           : std::optional<QString>(channel.streamUrl()));
        co_return addresses;
    }

    // The services and the profile once for the whole list.
    const auto repository = m_deps.repository();
    const auto builder = m_deps.urlBuilder();
    auto asking = m_deps.profileId();
    const QString profileId = co_await asking;

    // Everything arrives by value as a parameter, not as a capture, so each running coroutine owns
    // its channel and profile id and shares the services across suspensions.
    const auto one = [](std::shared_ptr<LocalChannelRepository> repository,
                        std::shared_ptr<XtreamUrlBuilder> builder, Channel channel,
                        QString profileId) -> QCoro::Task<std::optional<QString>> {
        if (!channel.streamUrl().isEmpty())
            co_return channel.streamUrl();
        if (!channel.xtreamId())
            co_return std::nullopt;
        auto finding = repository->findById(channel.id());
        const std::optional<LocalChannel> row = co_await finding;
        if (!row)
            co_return std::nullopt;
        auto building = builder->buildUrl(*row, profileId);
        co_return co_await building;
    };
    std::vector<QCoro::Task<std::optional<QString>>> running;
    running.reserve(channels.size());
    for (const Channel& channel : channels)
        running.push_back(one(repository, builder, channel, profileId));
    // All tasks were started above; awaiting them in list order keeps the positions right even
    // when a later one finishes first.
    for (auto& task : running)
        addresses.append(co_await task);
    co_return addresses;
}

}  // namespace tavix
