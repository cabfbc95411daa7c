/*
 * Builds a DetailPlayController whose inputs read plain fields and whose service calls end up in
 * lists that a test can inspect. The callbacks hold a pointer to the harness, so it must outlive
 * the controllers it makes. In return, a field changed after make is seen the next time the
 * controller asks for it. Controllers from one harness share its token storage and pointer memory,
 * which lets a test play several visits to a page in a row.
 */
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "core/detail/detail_play_controller.h"
#include "fakes/time/manual_clock.h"

namespace tavix::test {

// A download manager that writes down what it is asked and shows the items
// a test gives it.
class RecordingDownloads : public DownloadNotifier {
public:
    // A started download is only noted; it does not appear in items until the test puts it into
    // current.
    QCoro::Task<void> startDownload(Request request) override {
        started.append(request);
        co_return;
    }
    void cancelDownload(const QString& channelId) override { cancelled.append(channelId); }
    QList<DownloadItem> items() const override { return current; }

    QList<Request> started;
    QStringList cancelled;
    QList<DownloadItem> current;
};

// One detail page's controller over real preferences (TokenStorage on
// in-memory stores), holder states the test sets, and services that record
// what they are called with. Service failures are switched on per call kind.
class DetailPlayHarness {
public:
    DetailPlayHarness() = default;
    // The controller sends resume pointers on the next turn of the loop,
    // owned by nobody; they must reach this harness while it still exists.
    ~DetailPlayHarness() { settle(); }

    // The default TMDB id 603 is what the preference keys in the tests end in. Quality is left
    // unset, and the source differs from the one the controller tests give to other copies.
    static Channel pageChannel(const QString& id, const QString& type, const QString& name,
                               std::optional<qint64> tmdbId = 603, std::optional<qint64> xtreamId = {}) {
        Channel::Details details;
        details.tmdbId = tmdbId;
        details.xtreamId = xtreamId;
        return Channel(id, QStringLiteral("src-a"), name, QStringLiteral("http://cdn.example/") + id, type,
                       QDateTime::fromSecsSinceEpoch(0), details);
    }

    std::unique_ptr<DetailPlayController> make(const Channel& page, bool fromQuality = false) {
        DetailPlayInputs inputs;
        inputs.copies = [this] { return copies; };
        // An id without an entry reads as loading, not as empty or failed. The same holds for
        // progress and watched episodes below.
        inputs.episodes = [this](const QString& id) {
            return episodes.value(id, AsyncValue<QList<EpisodeSeason>>::loading());
        };
        inputs.progress = [this](const QString& id) {
            return progress.value(id, AsyncValue<ChannelProgress>::loading());
        };
        inputs.watchedEpisodes = [this](const QString& id) {
            return watched.value(id, AsyncValue<QSet<QString>>::loading());
        };
        inputs.historyChannelIds = [this] { return historyIds; };
        inputs.sourceNames = [this] { return sourceNames; };

        DetailPlayServices services;
        // This is the harness's own storage, so a setting saved through tokens in a test is the
        // one the controller reads.
        services.tokens = tokens;
        services.launchWithExtra = [this](Channel channel, QVariantMap map) {
            return recordLaunch(channel, map);
        };
        // The channel is ignored: one answer serves whatever is asked for.
        services.resolveUrl = [this](Channel) { return resolved(); };
        services.push = [this](const QString& route, const QVariant& extra) {
            pushes.append({route, extra.toMap()});
        };
        services.showSnackBar = [this](SnackBarMessage message) { snacks.append(message); };
        services.profileId = [this] { return profileId; };
        services.setResumePointer = [this](ResumePointer pointer) { return recordPointer(pointer); };
        // Deletes, toggles and single episodes share one list with a prefix, so their order can be
        // checked too. Season 1, episode 5 of show is written as episode:show:1:5.
        services.deleteHistory = [this](QString id) { return recordWrite(QStringLiteral("delete:") + id); };
        services.toggleMarkAsWatched = [this](QString id) {
            return recordWrite(QStringLiteral("toggle:") + id);
        };
        services.markEpisodesBatch = [this](QJsonArray batch) { return recordBatch(batch); };
        services.toggleEpisode = [this](QString id, qint64 season, qint64 episode) {
            return recordWrite(QStringLiteral("episode:%1:%2:%3").arg(id).arg(season).arg(episode));
        };
        services.invalidateEpisodes = [this](const QString& id) { invalidated.append(id); };
        services.loadCopies = [this] { return loadCopies(); };
        services.loadEpisodes = [this](QString id) { return loadEpisodes(id); };
        services.resumePointers = pointerMemory;
        // The pointer is copied here and is null by default, so a test that needs downloads must
        // set the field before calling make.
        services.downloads = downloads;
        // Both channel slots get the same channel. The title is fixed, so The Title in a launch
        // map comes from here and not from the channel's name.
        DetailPlayController::Page pageData{page, page, QStringLiteral("The Title"),
                                            QStringLiteral("http://img.example/poster.jpg"),
                                            QStringLiteral("http://img.example/backdrop.jpg")};
        return std::make_unique<DetailPlayController>(pageData, inputs, services, QStringLiteral("en"),
                                                      fromQuality, [this] { return shown; });
    }

    // One finished task can queue the next, so a single pass is not enough. Twenty passes bound
    // the work, and processEvents does not wait for new events, so a timer due later is not waited
    // for.
    static void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    std::optional<QString> preference(const QString& key) const { return preferences->getString(key); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    // Members are initialised in the order they are declared, so clock, preferences and secrets
    // must stay above this line; otherwise the storage would be built from pointers that do not
    // exist yet.
    std::shared_ptr<TokenStorage> tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
    std::shared_ptr<ResumePointerMemory> pointerMemory = std::make_shared<ResumePointerMemory>();
    std::shared_ptr<RecordingDownloads> downloads;

    AsyncValue<ChannelQualityVariants> copies = AsyncValue<ChannelQualityVariants>::loading();
    QHash<QString, AsyncValue<QList<EpisodeSeason>>> episodes;
    QHash<QString, AsyncValue<ChannelProgress>> progress;
    QHash<QString, AsyncValue<QSet<QString>>> watched;
    QSet<QString> historyIds;
    QHash<QString, QString> sourceNames;
    // What loadEpisodes answers per copy; an id missing here fails.
    QHash<QString, QList<EpisodeSeason>> copyEpisodes;
    // The three failure flags are read when a call arrives, so a test can switch them in the
    // middle of a run.
    bool copiesFail = false;
    bool writesFail = false;
    bool pointersFail = false;
    std::optional<QString> resolvedAddress;
    bool shown = true;
    QString profileId = QStringLiteral("profile-1");

    QList<std::pair<QString, QVariantMap>> launches;
    QList<std::pair<QString, QVariantMap>> pushes;
    QList<SnackBarMessage> snacks;
    QList<std::pair<QString, ResumePointer>> pointers;
    QStringList writes;
    QList<QJsonArray> batches;
    QStringList invalidated;

private:
    // Reports success each time; there is no switch for a failing launch.
    QCoro::Task<bool> recordLaunch(Channel channel, QVariantMap map) {
        launches.append({channel.id(), map});
        co_return true;
    }
    // Returned as a copy: QCoro moves from what co_return names.
    QCoro::Task<std::optional<QString>> resolved() {
        std::optional<QString> address = resolvedAddress;
        co_return address;
    }
    // The pointer is recorded before the failure is thrown, so a refused attempt still counts as
    // sent. It is paired with the profile id at the moment of the call.
    QCoro::Task<void> recordPointer(ResumePointer pointer) {
        pointers.append({profileId, pointer});
        if (pointersFail)
            throw std::runtime_error("pointer refused");
        co_return;
    }
    // Here too the attempt is noted first. The exception stays in the task and reaches whoever
    // awaits it.
    QCoro::Task<void> recordWrite(QString what) {
        writes.append(what);
        if (writesFail)
            throw std::runtime_error("write refused");
        co_return;
    }
    // Shares writesFail with the single writes, so one flag refuses both kinds.
    QCoro::Task<void> recordBatch(QJsonArray batch) {
        batches.append(batch);
        if (writesFail)
            throw std::runtime_error("batch refused");
        co_return;
    }
    // Answers from the same field that feeds the copies input. When that holds no value, the
    // result is an empty set and not an error.
    QCoro::Task<ChannelQualityVariants> loadCopies() {
        if (copiesFail)
            throw std::runtime_error("copies failed");
        ChannelQualityVariants current = copies.valueOrNull().value_or(ChannelQualityVariants{});
        co_return current;
    }
    // To get a successful answer without seasons, insert an empty list for the id.
    QCoro::Task<QList<EpisodeSeason>> loadEpisodes(QString id) {
        if (!copyEpisodes.contains(id))
            throw std::runtime_error("episodes failed");
        QList<EpisodeSeason> seasons = copyEpisodes.value(id);
        co_return seasons;
    }
};

}  // namespace tavix::test
