/*
 * Reads one guide entry from JSON and makes altered copies of it. The three times must be present
 * and parse, while absent texts become empty or nothing.
 */
#include "models/epg_program.h"

#include "models/json_reader.h"

namespace tavix {

EpgProgram EpgProgram::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    return EpgProgram(Fields{
        .id = r.stringOrEmpty("id"),
        .tvgId = r.stringOrEmpty("tvg_id"),
        .title = r.stringOrEmpty("title"),
        .description = r.optionalString("description"),
        .startTime = r.requiredDateTime("start_time"),
        .endTime = r.requiredDateTime("end_time"),
        .category = r.optionalString("category"),
        .iconUrl = r.optionalString("icon_url"),
        .sourceId = r.stringOrEmpty("source_id"),
        .createdAt = r.requiredDateTime("created_at"),
    });
}

// Changes a copy of the fields, so the original stays as it was. The new end is not compared with
// the start.
EpgProgram EpgProgram::withEndTime(const QDateTime& endTime) const {
    Fields fields = m_f;
    fields.endTime = endTime;
    return EpgProgram(std::move(fields));
}

}  // namespace tavix
