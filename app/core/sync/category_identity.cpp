/*
 * Derives ids by hashing names, so equal input gives the same id on every run with nothing stored.
 */
#include "core/sync/category_identity.h"

namespace tavix {

QUuid catalogueIdNamespace() {
    static const QUuid ns(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    return ns;
}

QString nameBasedId(const QString& name) {
    return QUuid::createUuidV5(catalogueIdNamespace(), name.toUtf8()).toString(QUuid::WithoutBraces);
}

// Source "s1", type "live" and name " News " hash "tavix:category:s1:live:news", as does "NEWS".
// Changing the prefix, order or normalisation changes the ids.
QString canonicalCategoryId(const QString& categoryName, const QString& sourceId,
                            const QString& contentType) {
    // QString::trimmed strips Unicode white space; toLower is locale-independent.
    return nameBasedId(QStringLiteral("tavix:category:") + sourceId + QLatin1Char(':') + contentType +
                       QLatin1Char(':') + categoryName.trimmed().toLower());
}

}  // namespace tavix
