/*
 * Loads what a detail page opens with, from a catalogue id or from a TMDB title. Both loaders read
 * the profile's scope and drop rows outside it before a row can reach the page. loadChannelDetail
 * finds a TMDB id for its row, while loadTmdbDetail goes the other way and looks for a row,
 * falling back to a virtual channel. When a row is found without needing the detail JSON, the
 * detail is given a short head start, whose outcome does not affect the result.
 */
#include "core/detail/channel_detail_loader.h"

#include "core/api/request_error.h"
#include "core/playback/complete_within.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/tables/local_channel.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

bool isDetailFilmOrSeries(const QString& type) {
    return type == QLatin1String("movie") || type == QLatin1String("series");
}

// Waits for the detail JSON at most kDetailWarmUp; whatever it gives, or
// fails with, is left to the page's own reading of it.
QCoro::Task<void> warmDetail(const ChannelDetailReaders& readers, DetailKey key) {
    // Swallows timeouts and failures alike, because the catalogue row can be shown without the
    // detail. The readers are held by reference, so the awaiting loader has to keep them alive in
    // its own frame.
    try {
        auto waiting = completeWithin<QJsonObject>(readers.clock, kDetailWarmUp, readers.detail(key));
        co_await waiting;
    } catch (...) {
    }
}

std::vector<LocalChannel> detailRowsInScope(std::vector<LocalChannel> rows, const UserStateScope& scope) {
    std::erase_if(rows, [&](const LocalChannel& row) { return !visibleInUserStateScope(row, scope); });
    return rows;
}

}  // namespace

// Fills request and response by hand so that callers handle a refused id like a real 404 reply.
void throwChannelNotFound(const QString& channelId) {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/channels/") + channelId;
    HttpResponse response;
    response.status = 404;
    response.request = request;
    throw RequestError(RequestError::Kind::BadResponse, request, response,
                       QStringLiteral("Not found: /channels/") + channelId);
}

QCoro::Task<ChannelDetail> loadChannelDetail(ChannelDetailReaders readers, QString channelId) {
    auto finding = readers.channels->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    if (!row)
        throwChannelNotFound(channelId);
    // Any id can be typed into a link: a row of another profile, or one its
    // kids rule hides, is not this profile's to open.
    auto scoping = readers.scope();
    const UserStateScope scope = co_await scoping;
    // The same error as for a missing row, so the page cannot tell a hidden title from one that
    // does not exist.
    if (!visibleInUserStateScope(*row, scope))
        throwChannelNotFound(channelId);

    auto resolving = readers.channels->resolveTmdbForContent(*row);
    std::optional<qint64> tmdbId = co_await resolving;
    // The resolver is asked last and just for films and series; other types, such as live
    // channels, go on without a TMDB id.
    if (!tmdbId && isDetailFilmOrSeries(row->type)) {
        auto asking = readers.resolveTmdb(*row);
        tmdbId = co_await asking;
    }
    if (tmdbId) {
        auto warming = warmDetail(readers, DetailKey{*tmdbId, row->type});
        co_await warming;
    }
    co_return ChannelDetail{detailChannelFromRow(*row, tmdbId, readers.clock->now())};
}

QCoro::Task<ChannelDetail> loadTmdbDetail(ChannelDetailReaders readers, DetailKey key,
                                          std::function<QCoro::Task<QJsonObject>(DetailKey)> watchDetail) {
    auto scoping = readers.scope();
    const UserStateScope scope = co_await scoping;
    // A profile without sources can own no copy, so both lookups are skipped and the title ends as
    // a virtual channel.
    if (!scope.sourceIds.isEmpty()) {
        auto finding = readers.channels->findByTmdbId(key.tmdbId, key.type, scope.sourceIds);
        std::vector<LocalChannel> found = co_await finding;
        const std::vector<LocalChannel> rows = detailRowsInScope(std::move(found), scope);
        // The first row left in scope wins, in the order the repository returned them.
        if (!rows.empty()) {
            auto warming = warmDetail(readers, key);
            co_await warming;
            co_return ChannelDetail{detailChannelFromRow(rows.front(), key.tmdbId, readers.clock->now())};
        }
    }

    // Read after the id lookup has failed, so a page that found its copy by id does not depend on
    // later changes of the detail.
    auto reading = watchDetail(key);
    const QJsonObject detail = co_await reading;
    const QString title = detailLookupTitle(detail, key.tmdbId);
    // A missing year is passed on as none; one of the wrong type fails the page.
    const std::optional<qint64> year = JsonReader(detail).optionalTruncatedInteger("year");

    if (!scope.sourceIds.isEmpty()) {
        auto byName = readers.channels->findByCleanedName(title, key.type, year);
        std::vector<LocalChannel> named = co_await byName;
        const std::vector<LocalChannel> rows = detailRowsInScope(std::move(named), scope);
        // The row was found by name, so the requested TMDB id is set on the result instead of one
        // from the row.
        if (!rows.empty())
            co_return ChannelDetail{detailChannelFromRow(rows.front(), key.tmdbId, readers.clock->now())};
    }
    co_return ChannelDetail{virtualChannelFromDetail(key, detail)};
}

}  // namespace tavix
