#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/channel.h"

namespace tavix {

// The catalogue record with the backend's detail laid over it: each known key
// replaces its field when it holds a value of its kind (a non-empty text, a
// number); anything else keeps the record's value. Only the French variants
// of texts and pictures come from the detail; the other languages stay the
// record's.
Channel overlayDetailOnto(const Channel& channel, const QJsonObject& detail);

// The genre names of the detail for the interface language: the language's
// list when it is a non-empty list, else "genres" when it is a list, else
// none. Items that are not texts are skipped.
QStringList genresFromDetail(const QJsonObject& detail, const QString& language);

// The logo of the detail for the interface language: the language's
// "logo_url_<lang>" when a non-empty text, else "logo_url" when one, else none.
std::optional<QString> logoFromDetail(const QJsonObject& detail, const QString& language);

}  // namespace tavix
