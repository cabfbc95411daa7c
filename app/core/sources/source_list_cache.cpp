/*
 * Saves and reloads a profile's source list as JSON text through TokenStorage. Source::toJson()
 * writes the elements and Source::fromJson() reads them back, so the two must agree on the format.
 * Neither function lets an exception out: a failed read answers none, and a failed write simply
 * ends.
 */
#include "core/sources/source_list_cache.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/auth/token_storage.h"

namespace tavix {

// The parameters are taken by value so that they live in the coroutine frame across the wait.
QCoro::Task<std::optional<QList<Source>>> readSourcesCache(std::shared_ptr<TokenStorage> tokens,
                                                           QString profileId) {
    try {
        auto reading = tokens->getSourcesLastKnown(profileId);
        const std::optional<QString> text = co_await reading;
        if (!text)
            co_return std::nullopt;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            co_return std::nullopt;
        QList<Source> sources;
        for (const QJsonValue& value : document.array()) {
            // One bad element discards the whole copy, so a shortened list is not mistaken for the
            // full one; an exception from fromJson() ends the same way. A stored "[]" is valid and
            // gives an empty list, which differs from none.
            if (!value.isObject())
                co_return std::nullopt;
            sources.append(Source::fromJson(value.toObject()));
        }
        co_return sources;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> writeSourcesCache(std::shared_ptr<TokenStorage> tokens, QString profileId,
                                    QList<Source> sources) {
    try {
        QJsonArray list;
        for (const Source& source : sources)
            list.append(source.toJson());
        auto writing = tokens->saveSourcesLastKnown(
            profileId, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        co_await writing;
    } catch (...) {
        // A missing copy only costs the offline fallback.
    }
}

}  // namespace tavix
