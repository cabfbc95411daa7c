/*
 * Collects source and guide id pairs from the live channels, looks them up in one awaited call and
 * rebuilds the list with the programmes found. The clock is read once, so the lookup and the
 * creation time of the attached programmes share one moment. Both passes over the list apply the
 * same test, so an answer is sought only for channels that were asked about.
 */
#include "core/epg/live_epg_hydration.h"

#include <utility>
#include <vector>

#include "base/time/clock.h"
#include "data/local/repositories/local_epg_repository.h"

namespace tavix {

namespace {

// Callers dereference tvgId() only after this has returned true.
bool takesPart(const Channel& channel) {
    return channel.type() == QLatin1String("live") && channel.tvgId() && !channel.tvgId()->isEmpty();
}

}  // namespace

EpgProgram epgProgramFromLocal(const LocalEpgProgram& row, const QDateTime& createdAt) {
    EpgProgram::Fields fields;
    fields.id = row.id;
    fields.tvgId = row.tvgId;
    fields.title = row.title;
    fields.description = row.description;
    fields.startTime = row.startTime;
    fields.endTime = row.endTime;
    fields.sourceId = row.sourceId;
    fields.createdAt = createdAt;
    return EpgProgram(std::move(fields));
}

// The list is taken by value so that the coroutine keeps its own copy while suspended; the
// repository is only referenced and must stay alive until the task ends.
QCoro::Task<QList<Channel>> hydrateLiveEpg(QList<Channel> channels, const LocalEpgRepository& repository,
                                           const Clock& clock) {
    if (channels.isEmpty())
        co_return channels;
    std::vector<std::pair<QString, QString>> pairs;
    for (const Channel& channel : std::as_const(channels)) {
        if (takesPart(channel))
            pairs.emplace_back(channel.sourceId(), *channel.tvgId());
    }
    if (pairs.empty())
        co_return channels;

    const QDateTime now = clock.now();
    auto lookup = repository.getNowAndNextBatch(std::move(pairs), now);
    const QHash<QString, EpgNowAndNext> found = co_await lookup;
    if (found.isEmpty())
        co_return channels;

    QList<Channel> hydrated;
    hydrated.reserve(channels.size());
    bool changed = false;
    for (const Channel& channel : std::as_const(channels)) {
        if (!takesPart(channel)) {
            hydrated.append(channel);
            continue;
        }
        const auto entry =
            found.constFind(LocalEpgRepository::batchKey(channel.sourceId(), *channel.tvgId()));
        // The end check comes first because an end iterator must not be dereferenced. An answer
        // with neither programme leaves the channel as it was.
        if (entry == found.cend() || (!entry->now && !entry->next)) {
            hydrated.append(channel);
            continue;
        }
        std::optional<EpgProgram> current;
        // Either side may be missing: a channel between programmes gets no current one and a list
        // of one upcoming.
        if (entry->now)
            current = epgProgramFromLocal(*entry->now, now);
        QList<EpgProgram> upcoming;
        if (entry->next)
            upcoming.append(epgProgramFromLocal(*entry->next, now));
        Channel::Changes changes;
        changes.epg = ChannelEpg(std::move(current), std::move(upcoming));
        hydrated.append(channel.copyWith(changes));
        changed = true;
    }
    // The repository answers every pair, found or not: only a list that
    // gained something is a new one.
    if (!changed)
        co_return channels;
    co_return hydrated;
}

}  // namespace tavix
