/*
 * Turns the resolver's JSON into pairs of reference and hit, and folds one such list into another.
 * hits() walks the entries, skips those it cannot identify and throws on malformed optional
 * fields; it relies on isInteger() for the number checks and on encodeGenresRaw() for the genres.
 * No state is kept between calls.
 */
#include "core/sync/tmdb_resolve_reply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace tavix {

// JSON numbers are read as doubles here, so 7.0 counts as whole while 7.5 and the text "7" do not.
bool TmdbResolveReply::isInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::trunc(number) == number;
}

TmdbHits TmdbResolveReply::hits(const QJsonValue& reply, const std::optional<QString>& onlyRef) {
    TmdbHits out;
    if (!reply.isObject())
        return out;
    const QJsonValue resolved = reply.toObject().value(QLatin1String("resolved"));
    if (!resolved.isArray())
        return out;
    for (const QJsonValue& item : resolved.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject entry = item.toObject();
        const QJsonValue ref = entry.value(QLatin1String("source_local_ref"));
        const QJsonValue tmdb = entry.value(QLatin1String("tmdb_id"));
        // Unusable entries are skipped before their optional fields are read, so a bad age or flag
        // in one of them cannot throw.
        if (!ref.isString() || !isInteger(tmdb) || tmdb.toDouble() < 1)
            continue;
        // Filtering here also means that a malformed age or flag under another reference does not
        // fail a lookup for `onlyRef`.
        if (onlyRef && ref.toString() != *onlyRef)
            continue;
        TmdbResolveHit hit;
        hit.tmdbId = qint64(tmdb.toDouble());
        const QJsonValue age = entry.value(QLatin1String("certification_age"));
        if (isInteger(age))
            hit.certificationAge = qint64(age.toDouble());
        else if (!age.isNull() && !age.isUndefined())
            throw std::runtime_error("certification_age is not an integer");
        const QJsonValue kids = entry.value(QLatin1String("is_kids_safe"));
        if (kids.isBool())
            hit.isKidsSafe = kids.toBool();
        else if (!kids.isNull() && !kids.isUndefined())
            throw std::runtime_error("is_kids_safe is not a bool");
        hit.genres = encodeGenresRaw(entry.value(QLatin1String("genres")));
        out.emplace_back(ref.toString(), hit);
    }
    return out;
}

std::optional<QString> TmdbResolveReply::encodeGenresRaw(const QJsonValue& genres) {
    if (genres.isString())
        return genres.toString();
    if (!genres.isArray() || genres.toArray().isEmpty())
        return std::nullopt;
    QStringList parts;
    // The list [18, "Drama", 1.5] becomes the text [18,Drama,1.5]. Nested lists and objects are
    // written as null, like null itself.
    for (const QJsonValue& element : genres.toArray()) {
        if (element.isString())
            parts << element.toString();
        else if (isInteger(element))
            parts << QString::number(qint64(element.toDouble()));
        else if (element.isDouble())
            parts << QString::number(element.toDouble());
        else if (element.isBool())
            parts << (element.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else
            parts << QStringLiteral("null");
    }
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Indexes `into` by reference, so each new entry is placed with one lookup. Entries are replaced
// in place or appended, which keeps the stored positions valid. Appended references are indexed
// too, so one repeated within `more` ends up once, with its last hit.
void TmdbResolveReply::merge(TmdbHits& into, const TmdbHits& more) {
    QHash<QString, size_t> at;
    for (size_t i = 0; i < into.size(); ++i)
        at.insert(into[i].first, i);
    for (const auto& entry : more) {
        const auto found = at.constFind(entry.first);
        if (found != at.constEnd()) {
            into[*found].second = entry.second;
        } else {
            at.insert(entry.first, into.size());
            into.push_back(entry);
        }
    }
}

}  // namespace tavix
