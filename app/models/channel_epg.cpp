/*
 * Holds a channel's guide and derives from it the list to display. Copies of a ChannelEpg point at
 * one shared Data, which is filled in the constructor; only the merged list is added later, by the
 * first mergedPrograms call on any copy.
 */
#include "models/channel_epg.h"

#include <QSet>
#include <algorithm>
#include <mutex>

#include "models/json_reader.h"

namespace tavix {

struct ChannelEpg::Data {
    std::optional<EpgProgram> currentProgram;
    QList<EpgProgram> futurePrograms;
    // A once_flag can be neither copied nor moved, which is one reason the record sits behind a
    // shared pointer. `merged` is valid only after this flag has been used.
    std::once_flag mergedOnce;
    QList<EpgProgram> merged;
};

namespace {

QList<EpgProgram> mergePrograms(const std::optional<EpgProgram>& current, const QList<EpgProgram>& future) {
    QList<EpgProgram> all;
    all.reserve(future.size() + 1);
    if (current) {
        all.append(*current);
    }
    all.append(future);
    // The sort is stable and the current programme was put in first, so on equal starts it stays
    // ahead and survives the removal of repeats below.
    std::stable_sort(all.begin(), all.end(), [](const EpgProgram& a, const EpgProgram& b) {
        return a.startTime().toMSecsSinceEpoch() < b.startTime().toMSecsSinceEpoch();
    });

    QList<EpgProgram> unique;
    unique.reserve(all.size());
    QSet<qint64> seenStarts;
    for (const EpgProgram& program : all) {
        const qint64 start = program.startTime().toMSecsSinceEpoch();
        if (!seenStarts.contains(start)) {
            seenStarts.insert(start);
            unique.append(program);
        }
    }
    // Also protects the `first()` call below, which needs a non-empty list.
    if (unique.size() < 2) {
        return unique;
    }

    QList<EpgProgram> result;
    EpgProgram pending = unique.first();
    for (qsizetype i = 1; i < unique.size(); ++i) {
        const EpgProgram& next = unique.at(i);
        if (next.title() == pending.title()) {
            // News 20:00-20:30 followed by News 20:30-21:00 becomes one entry, 20:00-21:00. Any
            // gap between the two is covered as well.
            pending = pending.withEndTime(next.endTime());
        } else {
            result.append(pending);
            pending = next;
        }
    }
    // The loop stores an entry only when a different title follows, so the last one is still
    // waiting here.
    result.append(pending);
    return result;
}

}  // namespace

ChannelEpg::ChannelEpg(std::optional<EpgProgram> currentProgram, QList<EpgProgram> futurePrograms)
    : m_data(std::make_shared<Data>()) {
    m_data->currentProgram = std::move(currentProgram);
    m_data->futurePrograms = std::move(futurePrograms);
}

ChannelEpg ChannelEpg::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    std::optional<EpgProgram> current;
    if (const std::optional<QJsonObject> object = r.objectIfPresent("current_program")) {
        current = EpgProgram::fromJson(*object, r.pathOf("current_program"));
    }
    QList<EpgProgram> future;
    if (const std::optional<QJsonArray> list = r.optionalArray("future_programs")) {
        future.reserve(list->size());
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QJsonValue element = list->at(i);
            if (!element.isObject()) {
                // Skipped elements still count in `i`, so the path names the position in the
                // original list.
                continue;
            }
            future.append(EpgProgram::fromJson(
                element.toObject(),
                r.pathOf("future_programs") + QLatin1Char('[') + QString::number(i) + QLatin1Char(']')));
        }
    }
    return ChannelEpg(std::move(current), std::move(future));
}

const std::optional<EpgProgram>& ChannelEpg::currentProgram() const {
    return m_data->currentProgram;
}

const QList<EpgProgram>& ChannelEpg::futurePrograms() const {
    return m_data->futurePrograms;
}

const QList<EpgProgram>& ChannelEpg::mergedPrograms() const {
    // Concurrent first readers wait for one computation. If it throws, the flag stays unset and
    // the next call tries again.
    std::call_once(m_data->mergedOnce, [this] {
        m_data->merged = mergePrograms(m_data->currentProgram, m_data->futurePrograms);
    });
    return m_data->merged;
}

}  // namespace tavix
