/*
 * Holds one source record by value and hands it out through const accessors; nothing here changes
 * a single field after construction. fromJson() turns a backend object into a Source and toJson()
 * turns it back, while code with loose values fills Fields and passes it to the constructor. The
 * sync flags are kept as reported, and the questions about syncing now take the current time,
 * because a flag alone does not show that the work is still running.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// One provider source of a profile, exactly as the backend reports it.
class Source {
public:
    // Plain bundle with defaults, so a caller sets just the values it has. An empty optional means
    // there is no value, which stays distinct from 0 or an empty text.
    struct Fields {
        QString id{};
        QString userId{};
        QString name{};
        QString url{};
        std::optional<qint64> autoSyncEveryDays{};
        std::optional<QDateTime> lastSyncedAt{};
        std::optional<qint64> catalogVersion{};
        bool contentSyncInProgress = false;
        bool liveSyncInProgress = false;
        bool tmdbSyncInProgress = false;
        bool tmdbInitialMatchDone = false;
        bool isActive = false;
        // Not optional, but it starts as a null QDateTime, so a hand-filled Fields that skips it
        // gives a Source whose createdAt() is invalid.
        QDateTime createdAt{};
        // Nothing in this struct ties these three to sourceType, so test each one before use even
        // when isXtream() is true.
        std::optional<QString> xtreamHost{};
        std::optional<QString> xtreamUsername{};
        std::optional<QString> xtreamPassword{};
        QString sourceType = QStringLiteral("m3u");
        std::optional<QString> catchupUrlMode{};
        std::optional<QString> epgUrl{};
        qint64 profileCount = 0;
        std::optional<QString> syncPhase{};
        std::optional<qint64> syncCurrent{};
        std::optional<qint64> syncTotal{};
        std::optional<QDateTime> syncUpdatedAt{};
        std::optional<QString> syncErrorCode{};
        std::optional<QString> syncErrorMessage{};
        std::optional<QDateTime> syncFailedAt{};
    };

    // A running flag is believed only while its progress stamp is younger than this.
    static constexpr qint64 kFreshProgressMs = 600'000;

    // Moves the bundle in without checking it: a default Fields is accepted and gives an empty id.
    explicit Source(Fields fields) : m_f(std::move(fields)) {}

    // Throws JsonReadError (type error for a missing/mistyped key, format error
    // for an unparsable time text).
    static Source fromJson(const QJsonObject& json, const QString& path = QString());
    // The 27 keys in field order; times as ISO-8601 text, null stays null.
    QJsonObject toJson() const;

    // Refers into this object, as do the reference accessors below, so the result must not outlive
    // the Source; copy it when the Source is a temporary.
    const Fields& fields() const { return m_f; }

    const QString& id() const { return m_f.id; }
    const QString& userId() const { return m_f.userId; }
    const QString& name() const { return m_f.name; }
    const QString& url() const { return m_f.url; }
    const std::optional<qint64>& autoSyncEveryDays() const { return m_f.autoSyncEveryDays; }
    const std::optional<QDateTime>& lastSyncedAt() const { return m_f.lastSyncedAt; }
    const std::optional<qint64>& catalogVersion() const { return m_f.catalogVersion; }
    bool contentSyncInProgress() const { return m_f.contentSyncInProgress; }
    bool liveSyncInProgress() const { return m_f.liveSyncInProgress; }
    bool tmdbSyncInProgress() const { return m_f.tmdbSyncInProgress; }
    bool tmdbInitialMatchDone() const { return m_f.tmdbInitialMatchDone; }
    bool isActive() const { return m_f.isActive; }
    const QDateTime& createdAt() const { return m_f.createdAt; }
    const std::optional<QString>& xtreamHost() const { return m_f.xtreamHost; }
    const std::optional<QString>& xtreamUsername() const { return m_f.xtreamUsername; }
    const std::optional<QString>& xtreamPassword() const { return m_f.xtreamPassword; }
    const QString& sourceType() const { return m_f.sourceType; }
    const std::optional<QString>& catchupUrlMode() const { return m_f.catchupUrlMode; }
    const std::optional<QString>& epgUrl() const { return m_f.epgUrl; }
    qint64 profileCount() const { return m_f.profileCount; }
    const std::optional<QString>& syncPhase() const { return m_f.syncPhase; }
    const std::optional<qint64>& syncCurrent() const { return m_f.syncCurrent; }
    const std::optional<qint64>& syncTotal() const { return m_f.syncTotal; }
    const std::optional<QDateTime>& syncUpdatedAt() const { return m_f.syncUpdatedAt; }
    const std::optional<QString>& syncErrorCode() const { return m_f.syncErrorCode; }
    const std::optional<QString>& syncErrorMessage() const { return m_f.syncErrorMessage; }
    const std::optional<QDateTime>& syncFailedAt() const { return m_f.syncFailedAt; }

    // Exact, case-sensitive match: "Xtream" or the default "m3u" gives false.
    bool isXtream() const { return m_f.sourceType == QLatin1String("xtream"); }
    // `now` comes from the caller's Clock; a stamp in the future counts as fresh.
    bool hasFreshSyncProgress(const QDateTime& now) const;
    // The answer can change as `now` advances, with no change to the object: under the 600,000 ms
    // limit a flag with a 9-minute-old stamp is believed, one with an 11-minute-old stamp is not.
    bool isContentSyncingNow(const QDateTime& now) const;
    bool isLiveSyncingNow(const QDateTime& now) const;
    bool isTmdbSyncingNow(const QDateTime& now) const;

private:
    Fields m_f;
};

}  // namespace tavix
