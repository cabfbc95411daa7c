/*
 * Moves the arguments into the record and works out its length once, at construction.
 */
#include "models/catchup_program.h"

namespace tavix {

// `m_durationMinutes` is declared last, so both times are already set when it reads them.
CatchupProgram::CatchupProgram(QString id, QString title, std::optional<QString> description, QDateTime start,
                               QDateTime end, QString streamUrl)
    : m_id(std::move(id)),
      m_title(std::move(title)),
      m_description(std::move(description)),
      m_start(std::move(start)),
      m_end(std::move(end)),
      m_streamUrl(std::move(streamUrl)),
      // Integer division truncates toward zero, as the listing expects.
      m_durationMinutes((m_end.toMSecsSinceEpoch() - m_start.toMSecsSinceEpoch()) / 60000) {}

}  // namespace tavix
