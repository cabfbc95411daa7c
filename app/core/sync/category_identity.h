#pragma once

#include <QString>
#include <QUuid>

namespace tavix {

// The RFC 4122 URL namespace: the base of every name-based id of the catalogue.
QUuid catalogueIdNamespace();

// The stable id of one provider category of one source and content type: a
// version-5 UUID of "tavix:category:" + source + ":" + type + ":" + the name
// trimmed and lower-cased, in lower-case 36-character form.
QString canonicalCategoryId(const QString& categoryName, const QString& sourceId, const QString& contentType);

// A version-5 UUID of `name` (UTF-8) in the catalogue namespace, as text.
QString nameBasedId(const QString& name);

}  // namespace tavix
