/*
 * Maps three JSON keys to the fields in declaration order; toString() converts no other types, so
 * the number 42 reads as empty text.
 */
#include "core/sources/source_xtream_credentials.h"

namespace tavix {

SourceXtreamCredentials SourceXtreamCredentials::fromJson(const QJsonObject& json) {
    return {json.value(QLatin1String("xtream_host")).toString(),
            json.value(QLatin1String("xtream_username")).toString(),
            json.value(QLatin1String("xtream_password")).toString()};
}

}  // namespace tavix
