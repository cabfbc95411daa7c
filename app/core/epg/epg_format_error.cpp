/*
 * Stores the message as UTF-8, the encoding message() reads back.
 */
#include "core/epg/epg_format_error.h"

namespace tavix {

EpgFormatError::EpgFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}

}  // namespace tavix
