/*
 * Collects a channel's ended programmes from the local guide and from its panel, merges them by
 * start minute and gives each a catch-up address. Everything runs as one sequential coroutine, and
 * a single reading of the clock fixes the window for both sources. Programmes for which no address
 * can be built drop out at the end.
 */
#include "core/catchup/catchup_programs_loader.h"

#include <QHash>
#include <algorithm>
#include <chrono>

#include "base/time/clock.h"
#include "core/catchup/catchup_window.h"
#include "core/catchup/past_programme.h"
#include "core/catchup/simple_data_table_fetch.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"

namespace tavix {

namespace {

// Parameters are taken by value because the coroutine may suspend, and references to a caller's
// objects could dangle by then. A row without a panel stream id or with incomplete credentials
// yields an empty list, which leaves the local guide's programmes standing alone.
QCoro::Task<std::vector<PastProgramme>> panelProgrammes(std::shared_ptr<XtreamUrlBuilder> urls,
                                                        std::shared_ptr<Clock> clock, LocalChannel row,
                                                        QString profileId, QDateTime windowStart,
                                                        QDateTime now) {
    if (!row.xtreamId)
        co_return std::vector<PastProgramme>();
    auto lookup = urls->getCredentials(profileId, row.sourceId);
    const std::optional<XtreamPanelCredentials> account = co_await lookup;
    if (!account || account->xtreamHost.isEmpty() || account->xtreamUsername.isEmpty() ||
        account->xtreamPassword.isEmpty())
        co_return std::vector<PastProgramme>();
    auto fetching = SimpleDataTableFetch::fetch(*account, *row.xtreamId, windowStart, now, std::move(clock));
    co_return co_await fetching;
}

// Local programmes first, the panel's after them: a later programme with the
// same start minute replaces the earlier one. Newest start first.
std::vector<PastProgramme> mergeByStartMinute(std::vector<PastProgramme> local,
                                              std::vector<PastProgramme> panel) {
    std::vector<PastProgramme> merged;
    merged.reserve(local.size() + panel.size());
    QHash<QString, size_t> byMinute;
    // The order of the two lists decides who wins. A local entry at 20:00:00 and a panel entry at
    // 20:00:30 share a key, so the panel's overwrites the local one in its slot; two entries of
    // one list with the same minute collapse the same way.
    for (auto* source : {&local, &panel}) {
        for (PastProgramme& programme : *source) {
            const QString key = programme.startMinuteKey();
            const auto existing = byMinute.constFind(key);
            if (existing != byMinute.constEnd()) {
                merged[*existing] = std::move(programme);
            } else {
                byMinute.insert(key, merged.size());
                merged.push_back(std::move(programme));
            }
        }
    }
    // Needed because panel-only programmes were appended after all the local ones.
    std::stable_sort(merged.begin(), merged.end(), [](const PastProgramme& a, const PastProgramme& b) {
        return a.start.toMSecsSinceEpoch() > b.start.toMSecsSinceEpoch();
    });
    return merged;
}

}  // namespace

QCoro::Task<CatchupProgramsResult> CatchupProgramsLoader::load(QString profileId, QString channelId) const {
    // The copy keeps the repositories, URL builder and clock alive across every suspension, even
    // if the loader is destroyed meanwhile.
    const Dependencies deps = m_deps;
    auto finding = deps.channels->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    if (!row || !row->tvgId || row->tvgId->isEmpty() || row->type != QLatin1String("live"))
        co_return CatchupProgramsResult{};

    const QDateTime now = deps.clock->now();
    const QDateTime windowStart = CatchupWindow::start(row->tvArchiveDuration, now);

    auto reading = deps.guide->getProgramsForChannel(row->sourceId, *row->tvgId, windowStart, now);
    const std::vector<LocalEpgProgram> guideRows = co_await reading;
    std::vector<PastProgramme> local;
    for (const LocalEpgProgram& guideRow : guideRows) {
        // A programme ending exactly at `now` is left out, the same strict bound the panel listing
        // applies.
        if (guideRow.endTime < now)
            local.push_back(PastProgramme{guideRow.id, guideRow.title, guideRow.description,
                                          guideRow.startTime, guideRow.endTime});
    }

    auto asking = panelProgrammes(deps.urls, deps.clock, *row, profileId, windowStart, now);
    std::vector<PastProgramme> panel = co_await asking;

    CatchupProgramsResult result;
    // The merged vector is a temporary that lives until the loop ends, so `programme` stays valid
    // across the await inside it.
    for (PastProgramme& programme : mergeByStartMinute(std::move(local), std::move(panel))) {
        const std::chrono::milliseconds length{programme.end.toMSecsSinceEpoch() -
                                               programme.start.toMSecsSinceEpoch()};
        auto building = deps.urls->buildCatchupUrl(*row, length, profileId, programme.start);
        const std::optional<QString> address = co_await building;
        if (!address)
            continue;
        // The fields are moved out only now, after the address has been built from the start time.
        result.programs.emplace_back(std::move(programme.id), std::move(programme.title),
                                     std::move(programme.description), std::move(programme.start),
                                     std::move(programme.end), *address);
    }
    co_return result;
}

}  // namespace tavix
