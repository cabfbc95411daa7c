#pragma once

#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

#include "models/epg_program.h"

namespace tavix {

// The guide attachment of a live channel: the programme on air and the ones that
// follow. Immutable; copies share one record, including the merged display list,
// which is computed at its first read and then kept (safe from any thread).
class ChannelEpg {
public:
    ChannelEpg(std::optional<EpgProgram> currentProgram, QList<EpgProgram> futurePrograms);

    // Throws JsonReadError when the current programme or an object element of
    // "future_programs" fails, or when "future_programs" is not a list.
    static ChannelEpg fromJson(const QJsonObject& json, const QString& path = QString());

    const std::optional<EpgProgram>& currentProgram() const;
    const QList<EpgProgram>& futurePrograms() const;

    // Current and upcoming programmes sorted by start, repeats of a start dropped,
    // consecutive programmes with equal titles merged into one.
    const QList<EpgProgram>& mergedPrograms() const;

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

}  // namespace tavix
