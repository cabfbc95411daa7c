#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace tavix::fakes {

class FakeBackend;
struct BackendRequest;

// The search and discovery routes of the backend contract, answering from a
// TMDB stand-in of seeded titles and people, for a profile of the signed-in
// account (another account's profile: 404):
//   GET /profiles/{p}/search_v3?q=&type=&limit=   {"items": [...], "actors": [...]}:
//       titles whose "title" holds q (any case), of `type` when given; people
//       whose "name" holds q
//   GET /profiles/{p}/search/actors?q=   {"actors": [...]}
//   GET /profiles/{p}/discover?type=&limit=&page=&genres=&exclude_genres=&runtime=
//       &year=&good_only=&lang_origin=   {"items": [...]}: page `page` of `limit`
//       (at most 20) of the matching films and series; a page past the end is empty
// A kids profile ("is_kids" with "kids_age") gets only titles whose
// "certification_age" is at most its age, as the real backend rates them.
class FakeSearchRoutes {
public:
    explicit FakeSearchRoutes(FakeBackend& backend);

    // A title: {"tmdb_id", "type", "title", "year", "rating", "poster_url",
    // "genres": [ids], "runtime", "original_language", "certification_age"}.
    void addTitle(const QJsonObject& title);
    void removeTitle(const QString& type, qint64 tmdbId);
    // A person: {"id", "name", "known_for", "profile_url"}.
    void addActor(const QJsonObject& actor);
    // Answered as it is instead of the stand-in's answer (malformed replies).
    void setSearchReply(std::optional<QJsonValue> body) { m_searchReply = std::move(body); }
    // Search answers wait this long (real time) before they are sent.
    void setSearchDelay(std::chrono::milliseconds delay) { m_searchDelay = delay; }

    static constexpr int kDiscoverPageLimit = 20;

private:
    bool allowed(const BackendRequest& request) const;
    std::optional<qint64> kidsAgeOf(const QString& profileId) const;
    bool suitsKids(const QJsonObject& title, std::optional<qint64> kidsAge) const;
    QJsonArray searchItems(const BackendRequest& request) const;
    QJsonArray searchActors(const QString& query) const;
    QJsonArray discoverItems(const BackendRequest& request) const;

    FakeBackend& m_backend;
    QList<QJsonObject> m_titles;
    QList<QJsonObject> m_actors;
    std::optional<QJsonValue> m_searchReply;
    std::chrono::milliseconds m_searchDelay{0};
};

}  // namespace tavix::fakes
