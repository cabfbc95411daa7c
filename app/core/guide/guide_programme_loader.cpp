/*
 * Reads the programmes of the rows in view in one batch and keeps them by row index. load() picks
 * the rows whose lists end too early, awaits the read and stores the result, while programsOf()
 * answers from whatever is held at that moment. setChannels() and reset() may run during the
 * await, so a generation number taken before it decides whether the result still counts.
 */
#include "core/guide/guide_programme_loader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/epg/live_epg_hydration.h"
#include "data/local/repositories/local_epg_repository.h"

namespace tavix {

namespace {

bool guideRowHasGuideId(const Channel& channel) {
    return channel.tvgId() && !channel.tvgId()->isEmpty();
}

bool sameGuideRow(const Channel& a, const Channel& b) {
    return a.id() == b.id() && a.sourceId() == b.sourceId() && a.tvgId() == b.tvgId();
}

}  // namespace

GuideProgrammeLoader::GuideProgrammeLoader(std::shared_ptr<const LocalEpgRepository> repository,
                                           std::shared_ptr<Clock> clock)
    : m_repository(std::move(repository)), m_clock(std::move(clock)) {}

void GuideProgrammeLoader::setChannels(QList<Channel> channels) {
    const QList<Channel>& before = m_state->channels;
    // Compares with the old list index by index, so it has to run before the move below replaces
    // that list. The size check comes first to keep channels.at() in range.
    m_state->rows.removeIf([&](const auto& row) {
        const int index = row.key();
        return index >= channels.size() || !sameGuideRow(before[index], channels.at(index));
    });
    m_state->channels = std::move(channels);
    reset();
}

void GuideProgrammeLoader::reset() {
    // Only the mark is cleared: an invalid `until` makes load() want the row again, while
    // programsOf() still finds its programmes.
    for (Row& row : m_state->rows)
        row.until = QDateTime();
    m_state->from = QDateTime();
    ++m_state->generation;
}

QCoro::Task<bool> GuideProgrammeLoader::load(int first, int last, QDateTime windowEnd) {
    auto state = m_state;
    const int count = int(state->channels.size());
    if (count == 0 || last < first)
        co_return false;
    // Of 100 channels, rows 20..30 become 10..40 and rows 0..8 become 0..18. An empty list has
    // already left above, as it would give an upper bound of -1.
    first = std::clamp(first - kMargin, 0, count - 1);
    last = std::clamp(last + kMargin, 0, count - 1);
    state->keepFirst = first;
    state->keepLast = last;
    if (!state->from.isValid())
        state->from = m_clock->now();
    const QDateTime until = windowEnd.addSecs(kLookAheadSeconds);

    std::vector<std::pair<QString, QString>> pairs;
    QList<int> wanted;
    for (int row = first; row <= last; ++row) {
        const Channel& channel = state->channels.at(row);
        const auto loaded = state->rows.constFind(row);
        // A window end of 22:00 needs programmes up to 00:00. Once it moves to 22:30, a row read
        // up to 00:00 falls short of 00:30 and is read again whole, from the same `from`.
        if (loaded != state->rows.cend() && loaded->until.isValid() && loaded->until >= until)
            continue;
        wanted.append(row);
        if (guideRowHasGuideId(channel))
            pairs.emplace_back(channel.sourceId(), *channel.tvgId());
    }
    if (wanted.isEmpty())
        co_return false;

    const quint64 generation = state->generation;
    const QDateTime from = state->from;
    QHash<QString, std::vector<LocalEpgProgram>> found;
    if (!pairs.empty()) {
        auto task = m_repository->getProgramsBatch(std::move(pairs), from, until);
        found = co_await task;
    }
    if (state->generation != generation)
        co_return false;

    const QDateTime readAt = m_clock->now();
    for (int row : std::as_const(wanted)) {
        // If rows 10..40 were asked for and then 50..80, the first load resumes to find the newer
        // range and stores none of its rows.
        if (row < state->keepFirst || row > state->keepLast)
            continue;
        const Channel& channel = state->channels.at(row);
        std::optional<EpgProgram> current;
        QList<EpgProgram> upcoming;
        if (guideRowHasGuideId(channel)) {
            const auto programs =
                found.constFind(LocalEpgRepository::batchKey(channel.sourceId(), *channel.tvgId()));
            if (programs != found.cend()) {
                for (const LocalEpgProgram& program : *programs) {
                    EpgProgram record = epgProgramFromLocal(program, readAt);
                    // Only a row's first programme can be the current one. With `from` at 20:10,
                    // one begun at 19:30 is current and the 20:30 one opens the upcoming list.
                    if (!current && upcoming.isEmpty() && program.startTime <= from)
                        current = std::move(record);
                    else
                        upcoming.append(std::move(record));
                }
            }
        }
        state->rows.insert(row, Row{ChannelEpg(std::move(current), std::move(upcoming)), until});
    }
    evictOutsideNewest();
    co_return true;
}

void GuideProgrammeLoader::evictOutsideNewest() {
    const int first = m_state->keepFirst;
    const int last = m_state->keepLast;
    m_state->rows.removeIf([first, last](const auto& row) { return row.key() < first || row.key() > last; });
}

QList<EpgProgram> GuideProgrammeLoader::programsOf(int row) const {
    const auto loaded = m_state->rows.constFind(row);
    // A held row wins even with an empty list, as stored for a channel without a guide id.
    if (loaded != m_state->rows.cend())
        return loaded->epg.mergedPrograms();
    if (row < 0 || row >= m_state->channels.size())
        return {};
    const auto& epg = m_state->channels.at(row).epg();
    return epg ? epg->mergedPrograms() : QList<EpgProgram>();
}

int GuideProgrammeLoader::loadedRowCount() const {
    return int(m_state->rows.size());
}

bool GuideProgrammeLoader::isLoaded(int row) const {
    const auto loaded = m_state->rows.constFind(row);
    return loaded != m_state->rows.cend() && loaded->until.isValid();
}

}  // namespace tavix
