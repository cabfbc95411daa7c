// The player's speed picker and its audio and subtitle picker: the rows
// they show, and what choosing one does to the engine and the stored
// track preferences.

#include <QPointer>
#include "base/async/spawn.h"

#include "core/player/player_config.h"
#include "core/player/player_session.h"
#include "core/player/subtitle_customization.h"
#include "core/player/track_picker_rows.h"

namespace tavix {

namespace {

// The rows leave as plain variant maps in the order they were built; no rows give an empty list.
QVariantList rowMaps(const QList<TrackPickerRow>& rows) {
    QVariantList list;
    list.reserve(rows.size());
    for (const TrackPickerRow& row : rows)
        list.append(row.toMap());
    return list;
}

QString subtitlesOffLabel() {
    //% "Off"
    return qtTrId("player_subtitles_off");
}

}  // namespace

// The pending hide is cancelled so the controls stay up under the open picker. A valid choice in
// chooseSpeed starts the timer again.
QVariantList PlayerSession::openSpeedPicker() {
    m_hideTimer.cancel();
    return rowMaps(track_picker::speedRows(m_rate));
}

void PlayerSession::chooseSpeed(double speed) {
    // Only a speed the picker itself offers gets through, so a value between two steps is dropped
    // without touching the engine.
    if (!mounted() || m_playerDisposed || !track_picker::speeds().contains(speed))
        return;
    spawn(m_player->setRate(speed), QStringLiteral("player speed"));
    // The rate is recorded without waiting for the engine, so a picker reopened at once already
    // marks the new speed.
    m_rate = speed;
    Q_EMIT overlayChanged();
    startHideTimer();
}

QVariantMap PlayerSession::openAudioSubtitlePicker() {
    m_hideTimer.cancel();
    // m_activeTracks holds a value even before there is anything to say, and m_hasActiveTracks
    // tells the two cases apart. Passing nullopt keeps an empty default from being read as the
    // user's selection.
    const std::optional<UnifiedActiveTrack> active =
        m_hasActiveTracks ? std::optional<UnifiedActiveTrack>(m_activeTracks) : std::nullopt;
    const AudioSubtitleRows rows =
        track_picker::audioSubtitleRows(m_audioTracks, m_subtitleTracks, active, subtitlesOffLabel());
    return {{QStringLiteral("audio"), rowMaps(rows.audio)}, {QStringLiteral("subtitles"), rowMaps(rows.subtitles)}};
}

void PlayerSession::chooseAudioTrack(const QString& id) {
    if (!mounted() || m_playerDisposed)
        return;
    // The id is looked up in the list as it is now, so a track that has gone since the picker
    // opened is ignored.
    const auto track = std::find_if(m_audioTracks.cbegin(), m_audioTracks.cend(),
                                    [&](const UnifiedAudioTrack& t) { return t.id == id; });
    // The automatic and "no track" ids are turned down even if the list holds entries for them:
    // only a concrete track can become the stored audio preference.
    if (track == m_audioTracks.cend() || id == track_id::kAuto || id == track_id::kNo)
        return;
    spawn(m_player->setAudioTrack(*track), QStringLiteral("player audio track"));
    // The preference is saved next to the engine call, not after it, so it does not depend on the
    // engine having finished the change.
    if (m_deps.saveAudioPreference)
        spawn(m_deps.saveAudioPreference(TrackPreference::fromAudioTrack(*track), m_launch.channelId),
              QStringLiteral("player audio preference"));
    startHideTimer();
}

void PlayerSession::chooseSubtitleTrack(const QString& id) {
    if (!mounted() || m_playerDisposed)
        return;
    // Off is handled before the lookup because it need not be among m_subtitleTracks. The engine
    // gets a track made up here, and the stored preference is an explicit off rather than no
    // preference. The title given to the engine is fixed text, apart from the translated label in
    // the picker row.
    if (id == track_id::kNo) {
        spawn(m_player->setSubtitleTrack(
                  UnifiedSubtitleTrack{.id = track_id::kNo, .title = QStringLiteral("Off")}),
              QStringLiteral("player subtitle track"));
        if (m_deps.saveSubtitlePreference)
            spawn(m_deps.saveSubtitlePreference(TrackPreference::off(), m_launch.channelId),
                  QStringLiteral("player subtitle preference"));
        startHideTimer();
        return;
    }
    const auto track = std::find_if(m_subtitleTracks.cbegin(), m_subtitleTracks.cend(),
                                    [&](const UnifiedSubtitleTrack& t) { return t.id == id; });
    // The "no track" id has returned above, so of the special ids only the automatic one is left
    // to turn down.
    if (track == m_subtitleTracks.cend() || id == track_id::kAuto)
        return;
    spawn(m_player->setSubtitleTrack(*track), QStringLiteral("player subtitle track"));
    if (m_deps.saveSubtitlePreference)
        spawn(m_deps.saveSubtitlePreference(TrackPreference::fromSubtitleTrack(*track), m_launch.channelId),
              QStringLiteral("player subtitle preference"));
    startHideTimer();
}

// The callbacks hold copies of the stored functions and a guarded engine pointer, never the
// session, so the object can outlive the page. No parent is set here; the caller has to take care
// of its lifetime.
QObject* PlayerSession::createSubtitleCustomization() {
    QPointer<UnifiedPlayer> engine = m_player.get();
    auto* customization = new SubtitleCustomization(SubtitleCustomization::Dependencies{
        .load = m_deps.subtitleStyle,
        .save = m_deps.saveSubtitleStyle,
        // The engine may be gone by then (the page closed, the next episode
        // came): the style is stored all the same.
        .apply = [engine](SubtitleStyle style) -> QCoro::Task<void> {
            if (!engine)
                co_return;
            auto applying = PlayerConfig::applySubtitleStyleToPlayer(*engine, std::move(style));
            co_await applying;
        },
    });
    customization->start();
    return customization;
}

void PlayerSession::showSubtitlePacks() {
    if (!mounted() || !onDemand())
        return;
    spawn(openSubtitlePacks(), QStringLiteral("subtitle packs"));
}

QCoro::Task<void> PlayerSession::openSubtitlePacks() {
    // A missing id becomes an empty string, so one test covers both cases.
    const QString channelId = m_launch.channelId.value_or(QString());
    if (channelId.isEmpty() || !m_deps.createSubtitleSearch)
        co_return;
    QPointer<PlayerSession> self(this);
    qint64 tmdbId = 0;
    try {
        if (m_deps.identity) {
            const QJsonObject identity = co_await m_deps.identity(channelId);
            tmdbId = identity.value(QStringLiteral("tmdb_id")).toInteger();
        }
    } catch (...) {
        // A failed identity lookup ends like an identity without the number: 0 stops the work at
        // the check below.
        tmdbId = 0;
    }
    if (!self || !mounted() || tmdbId <= 0)
        co_return;
    std::optional<QString> language;
    if (m_deps.subtitleLanguage)
        language = co_await m_deps.subtitleLanguage();
    if (!self || !mounted())
        co_return;
    SubtitleSearchRequest request{
        .channelId = channelId,
        .tmdbId = tmdbId,
        .season = m_launch.episodeSeason ? std::optional<int>(int(*m_launch.episodeSeason)) : std::nullopt,
        .episode = m_launch.episodeNumber ? std::optional<int>(int(*m_launch.episodeNumber)) : std::nullopt,
        .preferredLanguage = language,
    };
    // The engine may be gone when the file arrives (the page closed, the
    // next episode came): then the file is only kept.
    QPointer<UnifiedPlayer> engine = m_player.get();
    QObject* sheet =
        m_deps.createSubtitleSearch(std::move(request), [self, engine](QString path, QString lang) {
            // The disposed flag is tested besides the pointer, because the engine object may still
            // exist when the session has already given it up.
            if (!self || !self->mounted() || self->m_playerDisposed || !engine)
                return;
            spawn(engine->loadExternalSubtitle(path, lang, QStringLiteral("OpenSubtitles")),
                  QStringLiteral("external subtitle"));
        });
    // With no new sheet the one still waiting stays untouched, since it is deleted only after this
    // check.
    if (!sheet)
        co_return;
    // One sheet at a time: one not taken yet makes way for the new one.
    delete m_pendingSubtitlePacks.data();
    // While it waits the sheet belongs to the session, so one that nobody takes is destroyed with
    // it. It is stored before the signal, so a handler can call takeSubtitlePacks right away.
    sheet->setParent(this);
    m_pendingSubtitlePacks = sheet;
    Q_EMIT subtitlePacksOpened();
}

// Hands the waiting sheet over with its parent removed, so from here the caller owns it. A second
// call returns null until another sheet has been opened.
QObject* PlayerSession::takeSubtitlePacks() {
    QObject* sheet = m_pendingSubtitlePacks.data();
    m_pendingSubtitlePacks.clear();
    if (sheet)
        sheet->setParent(nullptr);
    return sheet;
}

}  // namespace tavix
