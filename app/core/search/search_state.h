#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "models/channel.h"

namespace tavix {

// One actor the backend found. fromJson throws JsonReadError for an entry
// without an integer "id" or a text "name".
struct ActorSearchResult {
    qint64 id = 0;
    QString name;
    std::optional<QString> knownFor;
    std::optional<QString> profileUrl;

    static ActorSearchResult fromJson(const QJsonObject& json);

    bool operator==(const ActorSearchResult&) const = default;
};

// What SearchState::copyWith changes; an absent member keeps its field.
// `typeFilter` is a function so the filter can be set back to none.
struct SearchStateChanges {
    std::optional<QString> query{};
    std::function<std::optional<QString>()> typeFilter{};
    std::optional<QList<Channel>> results{};
    std::optional<QList<ActorSearchResult>> actors{};
    std::optional<bool> isLoading{};
    std::optional<bool> isLoadingActors{};
    std::optional<bool> isLocalSearch{};
    std::optional<int> total{};
    std::optional<bool> hasMore{};
    std::optional<int> page{};
};

// The search page's state: the query as typed (untrimmed), the kind filter
// (none, "movie", "series", "live" or "actors") and the merged results.
// Results are never paged: hasMore stays false and page 1.
struct SearchState {
    QString query;
    std::optional<QString> typeFilter;
    QList<Channel> results;
    QList<ActorSearchResult> actors;
    bool isLoading = false;
    bool hasMore = false;
    bool isLoadingActors = false;
    int total = 0;
    int page = 1;
    // The server leg failed and the results come from the device alone.
    bool isLocalSearch = false;

    SearchState copyWith(const SearchStateChanges& changes) const;

    QList<Channel> movies() const { return ofType(QStringLiteral("movie")); }
    QList<Channel> series() const { return ofType(QStringLiteral("series")); }
    QList<Channel> live() const { return ofType(QStringLiteral("live")); }

private:
    QList<Channel> ofType(const QString& type) const;
};

}  // namespace tavix
