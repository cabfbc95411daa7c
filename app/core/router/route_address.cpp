/*
 * Drops the fragment of an address before splitting the rest at its first "?".
 */
#include "core/router/route_address.h"

namespace tavix {

RouteAddress::RouteAddress(const QString& address) : m_text(address) {
    QString rest = address.section(QLatin1Char('#'), 0, 0);
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    if (mark >= 0) {
        m_query = QUrlQuery(rest.mid(mark + 1));
        rest.truncate(mark);
    }
    m_path = rest;
}

std::optional<QString> RouteAddress::queryValue(const QString& key) const {
    // queryItemValue gives an empty text for a missing key too, so presence is checked first.
    if (!m_query.hasQueryItem(key))
        return std::nullopt;
    return m_query.queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace tavix
