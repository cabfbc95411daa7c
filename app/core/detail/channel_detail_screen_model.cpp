/*
 * Gathers the many asynchronous inputs of the detail page into one snapshot and derives its texts,
 * lists and buttons from it. refresh() reads the inputs, lays the detail JSON over the page's
 * channel to form m_display, emits changed() and then updates the play controller. Getters go
 * through shown(), which is null until the page has loaded, and give empty or negative answers
 * until then. User actions call the input functions; those that wait run as spawned coroutines
 * that check whether the model still exists before touching it again.
 */
#include "core/detail/channel_detail_screen_model.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QVariantMap>
#include <memory>

#include "base/async/spawn.h"
#include "base/state/providers.h"
#include "core/detail/detail_overlay.h"
#include "core/detail/detail_page_rules.h"
#include "core/detail/video_launcher.h"
#include "core/quality/quality_matcher.h"
#include "core/quality/variant_labels.h"
#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

// Collapses an input that is missing, loading or failed into a default T, for sections that simply
// stay empty then. Inputs whose loading state matters are read separately in refresh().
template <typename T>
T valueOrEmpty(const std::function<AsyncValue<T>()>& read) {
    if (!read)
        return T();
    const AsyncValue<T> state = read();
    return state.valueOrNull().value_or(T());
}

QVariantList channelValuesOfList(const QList<Channel>& channels) {
    QVariantList values;
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

// A title known by its TMDB id alone, "tmdb:603" of type movie, goes to "/detail/movie/603"; one
// with a local copy goes to "/channel/" and its own id, even when it also has a TMDB id.
QString detailRouteOf(const Channel& channel) {
    if (channel.tmdbId() && *channel.tmdbId() > 0 && channel.id().startsWith(QLatin1String("tmdb:")))
        return QStringLiteral("/detail/%1/%2").arg(channel.type()).arg(*channel.tmdbId());
    return QStringLiteral("/channel/") + channel.id();
}

}  // namespace

ChannelDetailScreenModel::ChannelDetailScreenModel(ChannelDetailScreenInputs inputs, QString heroId,
                                                   QString language, QObject* parent)
    : QObject(parent),
      m_inputs(std::move(inputs)),
      m_heroId(std::move(heroId)),
      m_language(std::move(language)) {}

// Reads the inputs again from scratch, so it can be called after a change of any one of them.
// Values that are no longer there are cleared and do not linger from the previous call.
void ChannelDetailScreenModel::refresh() {
    m_page = m_inputs.page ? m_inputs.page() : AsyncValue<ChannelDetail>();
    m_detail.reset();
    if (m_inputs.detail) {
        const AsyncValue<QJsonObject> detail = m_inputs.detail();
        if (detail.hasValue())
            m_detail = detail.value();
    }
    m_display.reset();
    if (m_page.hasValue()) {
        const Channel& channel = m_page.value().channel;
        // Without the detail the plain channel is shown, so a slow or failed detail does not hold
        // back the page.
        m_display = m_detail ? overlayDetailOnto(channel, *m_detail) : channel;
    }
    m_copies = valueOrEmpty(m_inputs.copies);
    m_seasons = valueOrEmpty(m_inputs.episodes);
    m_cast = valueOrEmpty(m_inputs.cast);
    m_videos = valueOrEmpty(m_inputs.videos);
    // Without this input the state is a finished empty list, not a loading one.
    m_similar = m_inputs.similar ? m_inputs.similar() : AsyncValue<QList<Channel>>::data({});
    m_collection = valueOrEmpty(m_inputs.collection);
    // Kept apart from m_collection, which is empty both while loading and when there is no
    // collection.
    m_collectionLoading = m_inputs.collection && m_inputs.collection().isLoading();
    m_progressSeconds = 0;
    if (m_inputs.progress) {
        const AsyncValue<ChannelProgress> progress = m_inputs.progress();
        if (progress.hasValue())
            m_progressSeconds = progress.value().progressSeconds();
    }
    // While the list loads or after it failed nothing counts as a favourite.
    m_favoritesLoaded = false;
    m_favorites = {};
    if (m_inputs.favorites) {
        const AsyncValue<FavoritesList> favorites = m_inputs.favorites();
        if (favorites.hasValue()) {
            m_favoritesLoaded = true;
            m_favorites = favorites.value();
        }
    }
    // Emitted before the controller is updated, so the page's own properties are current when
    // playControllerChanged() or the controller's refresh follows.
    Q_EMIT changed();
    refreshPlayController();
}

// Creates, replaces or updates the controller to match the page. While the page has no value an
// existing controller is left as it is, so its state survives a reload of the same title.
void ChannelDetailScreenModel::refreshPlayController() {
    if (!m_inputs.makePlayController || !m_page.hasValue() || !m_display)
        return;
    const QString backdrop = backdropUrl();
    // Takes both the page's own channel and the overlaid one; the poster stands in when there is
    // no backdrop.
    DetailPlayController::Page page{m_page.value().channel, *m_display, title(), posterUrl(),
                                    backdrop.isEmpty() ? posterUrl() : backdrop};
    // Compares the id of the page's channel, not of the overlaid one: new data for the same id
    // updates the controller in place, another id replaces it.
    if (m_playController && m_playController->page().pageChannel.id() != page.pageChannel.id()) {
        // Another title under the same page: its decisions start over.
        m_playController->deleteLater();
        m_playController = nullptr;
    }
    if (!m_playController) {
        // This model is passed as the parent. The factory may return null, and the next refresh()
        // then tries again.
        m_playController = m_inputs.makePlayController(std::move(page), this);
        if (!m_playController)
            return;
        // The layout is handed over before the signal, so the page does not first see a new
        // controller with the wrong layout.
        m_playController->setTvLayout(m_tvLayout);
        Q_EMIT playControllerChanged();
    } else {
        m_playController->setPage(std::move(page));
    }
    m_playController->refresh();
}

// The value is remembered as well as passed on, because the controller may be created later and
// then takes it from m_tvLayout.
void ChannelDetailScreenModel::setTvLayout(bool tv) {
    if (m_tvLayout == tv)
        return;
    m_tvLayout = tv;
    if (m_playController)
        m_playController->setTvLayout(tv);
    Q_EMIT tvLayoutChanged();
}

// The pointer goes into m_display, which refresh() resets, so it must not be kept across a refresh
// or a co_await.
const Channel* ChannelDetailScreenModel::shown() const {
    return m_display ? &*m_display : nullptr;
}

std::optional<Channel> ChannelDetailScreenModel::displayChannel() const {
    return m_display;
}

QVariant ChannelDetailScreenModel::channelValue() const {
    if (!m_display)
        return QVariant();
    return QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(*m_display)});
}

// Follows the page alone; the other sections can still be loading or have failed while this says
// "data".
QString ChannelDetailScreenModel::status() const {
    if (m_page.hasValue())
        return QStringLiteral("data");
    if (m_page.hasError())
        return QStringLiteral("error");
    return QStringLiteral("loading");
}

QString ChannelDetailScreenModel::errorText() const {
    return m_page.hasError() ? qtTrId("detail_load_failed") : QString();
}

QString ChannelDetailScreenModel::channelId() const {
    return shown() ? shown()->id() : QString();
}

QString ChannelDetailScreenModel::type() const {
    return shown() ? shown()->type() : QString();
}

QString ChannelDetailScreenModel::title() const {
    return shown() ? shown()->localizedTitle(m_language) : QString();
}

// An unknown year gives an empty text, not "0".
QString ChannelDetailScreenModel::year() const {
    return shown() && shown()->tmdbYear() ? QString::number(*shown()->tmdbYear()) : QString();
}

QString ChannelDetailScreenModel::rating() const {
    return shown() ? detailRatingText(*shown()) : QString();
}

QString ChannelDetailScreenModel::runtime() const {
    return shown() ? shown()->formattedRuntime().value_or(QString()) : QString();
}

QString ChannelDetailScreenModel::certification() const {
    if (!shown() || !shown()->tmdbCertification())
        return QString();
    return *shown()->tmdbCertification();
}

// Once the detail is there its genres are used even if the list is empty; the channel's own serve
// just until then.
QStringList ChannelDetailScreenModel::genres() const {
    if (m_detail)
        return genresFromDetail(*m_detail, m_language);
    return shown() ? shown()->localizedGenreNames(m_language) : QStringList();
}

QString ChannelDetailScreenModel::overview() const {
    return shown() ? shown()->localizedDescription(m_language).value_or(QString()) : QString();
}

QString ChannelDetailScreenModel::posterUrl() const {
    return shown() ? shown()->localizedPosterImage(m_language).value_or(QString()) : QString();
}

QString ChannelDetailScreenModel::backdropUrl() const {
    return shown() ? shown()->localizedBackdropImage(m_language).value_or(QString()) : QString();
}

QString ChannelDetailScreenModel::logoUrl() const {
    // A slow or failed detail leaves the page on the title text.
    return m_detail ? logoFromDetail(*m_detail, m_language).value_or(QString()) : QString();
}

// Needs both the way the page was opened and the page's channel id: a title opened by TMDB id that
// turned out to have a local copy carries the row's id and does not count.
bool ChannelDetailScreenModel::tmdbOnly() const {
    return m_inputs.openedByTmdb && m_page.hasValue() &&
           m_page.value().channel.id().startsWith(QLatin1String("tmdb:"));
}

QString ChannelDetailScreenModel::kind() const {
    return shown() ? detailPageKindName(detailPageKind(*shown(), tmdbOnly())) : QString();
}

// Maps the rule's choice to the names the page compares with. A page without a channel and a kind
// without a main action both give "none".
QString ChannelDetailScreenModel::primaryAction() const {
    if (!shown())
        return QStringLiteral("none");
    switch (detailPrimaryAction(detailPageKind(*shown(), tmdbOnly()))) {
        case DetailPrimaryAction::Play:
            return QStringLiteral("play");
        case DetailPrimaryAction::SeriesPlay:
            return QStringLiteral("seriesPlay");
        case DetailPrimaryAction::None:
            break;
    }
    return QStringLiteral("none");
}

bool ChannelDetailScreenModel::showsMoreButton() const {
    return shown() && detailShowsMoreButton(detailPageKind(*shown(), tmdbOnly()));
}

// Follows showsMoreButton(), so entries are not offered for a page without the button.
QStringList ChannelDetailScreenModel::moreEntries() const {
    if (!shown() || !showsMoreButton())
        return {};
    return detailMoreActionEntries(*shown(), shareContentUrl(m_inputs.webBaseUrl, *shown()));
}

// Live channels are left out even when they carry a TMDB id.
bool ChannelDetailScreenModel::showsTmdbSections() const {
    return shown() && !shown()->isLive() && shown()->tmdbId().has_value();
}

bool ChannelDetailScreenModel::showsSimilar() const {
    return shown() && !shown()->isLive();
}

// Positions up to and including 10 seconds do not count as started: 10 gives an empty text, 11
// gives the resume label with the position. Series are left out, since their progress belongs to
// episodes.
QString ChannelDetailScreenModel::stickyResumeText() const {
    if (!shown() || shown()->type() == QLatin1String("series") || shown()->isLive() ||
        m_progressSeconds <= 10)
        return QString();
    return qtTrId("detail_resume") + QStringLiteral(" · ") + formatResumePosition(m_progressSeconds);
}

// Checks the loaded flag as well, so an empty m_favorites standing for "not known yet" is not
// searched.
bool ChannelDetailScreenModel::isFavorite() const {
    return shown() && m_favoritesLoaded && isFavoriteTitle(m_favorites, *shown());
}

bool ChannelDetailScreenModel::notInterestedApplies() const {
    // The namespace is spelled out because the member of the same name would otherwise be found
    // and call itself.
    return shown() && tavix::notInterestedApplies(*shown());
}

// The TMDB id is dereferenced here without a check of its own, so notInterestedApplies() must hold
// for titles with an id alone.
bool ChannelDetailScreenModel::isDismissed() const {
    if (!notInterestedApplies() || !m_inputs.isDismissed)
        return false;
    return m_inputs.isDismissed(*shown()->tmdbId(), shown()->type());
}

// Empty when the title cannot be shared or has no address, which share() takes as a reason to do
// nothing.
QString ChannelDetailScreenModel::shareLink() const {
    if (!shown() || !canShareContent(*shown()))
        return QString();
    return shareContentUrl(m_inputs.webBaseUrl, *shown()).value_or(QString());
}

// Lists the page's own copy first and the others after it; without others there is no choice to
// offer and the list is empty. The entries and ids are built in step, so index i means the same
// copy in both.
QVariantList ChannelDetailScreenModel::copies() const {
    if (!shown() || m_copies.variants.isEmpty())
        return {};
    const Channel& own = *shown();
    QList<VariantLabelEntry> entries;
    QStringList ids;
    // The raw name is what the quality is read from, so the channel's cleaned name is used just
    // when no raw one is known.
    const QString ownRaw = m_copies.ownRawName.isEmpty() ? own.name() : m_copies.ownRawName;
    entries.append({resolveQuality(own.quality(), ownRaw, QString(), {}), std::nullopt, ownRaw,
                    m_copies.ownCategoryNames.value(0)});
    ids.append(own.id());
    // Falls back from raw name to name when reading the quality, while the label entry keeps the
    // raw name as it is.
    for (const QualityVariant& copy : m_copies.variants) {
        entries.append({resolveQuality(copy.quality, copy.rawName.isEmpty() ? copy.name : copy.rawName,
                                       copy.groupTitle, {}),
                        copy.languageTag, copy.rawName, copy.categoryNames.value(0)});
        ids.append(copy.channelId);
    }
    // Labels are built from all entries together, so adding or leaving out one copy may change how
    // the others are labelled.
    const QStringList labels = buildVariantLabels(entries);
    QVariantList rows;
    // Row 0 is the page's own copy and so the current one. With one variant there are two rows,
    // the first with current set.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        rows.append(QVariantMap{{QStringLiteral("channelId"), ids.at(i)},
                                {QStringLiteral("label"), labels.value(i)},
                                {QStringLiteral("current"), i == 0}});
    }
    return rows;
}

// Flattens the seasons into nested maps for the page, in the order given; a missing duration or
// image becomes an empty text.
QVariantList ChannelDetailScreenModel::seasons() const {
    QVariantList list;
    for (const EpisodeSeason& season : m_seasons) {
        QVariantList episodes;
        for (const EpisodeDetail& episode : season.episodes) {
            episodes.append(
                QVariantMap{{QStringLiteral("id"), episode.id},
                            {QStringLiteral("title"), episode.title},
                            {QStringLiteral("episodeNumber"), episode.episodeNumber},
                            {QStringLiteral("durationLabel"), episode.durationLabel.value_or(QString())},
                            {QStringLiteral("imageUrl"), episode.imageUrl.value_or(QString())}});
        }
        list.append(QVariantMap{{QStringLiteral("seasonNumber"), season.seasonNumber},
                                {QStringLiteral("episodes"), episodes}});
    }
    return list;
}

QVariantList ChannelDetailScreenModel::cast() const {
    QVariantList list;
    for (const CastMember& member : m_cast) {
        list.append(QVariantMap{{QStringLiteral("id"), member.id()},
                                {QStringLiteral("name"), member.name()},
                                {QStringLiteral("character"), member.character()},
                                {QStringLiteral("isDirector"), member.isDirector()},
                                {QStringLiteral("profileUrl"), member.profileUrl().value_or(QString())}});
    }
    return list;
}

QVariantList ChannelDetailScreenModel::videos() const {
    QVariantList list;
    for (const TmdbVideo& video : m_videos) {
        list.append(QVariantMap{{QStringLiteral("name"), video.name()},
                                {QStringLiteral("type"), video.type()},
                                {QStringLiteral("url"), video.url()},
                                {QStringLiteral("thumbnailUrl"), video.thumbnailUrl().value_or(QString())}});
    }
    return list;
}

// Gives an empty list while loading and after a failure too. openSimilar() reads the same list, so
// the indexes agree.
QVariantList ChannelDetailScreenModel::similar() const {
    return channelValuesOfList(m_similar.valueOrNull().value_or(QList<Channel>()));
}

QString ChannelDetailScreenModel::collectionName() const {
    return m_collection ? m_collection->name : QString();
}

QVariantList ChannelDetailScreenModel::collection() const {
    return m_collection ? channelValuesOfList(m_collection->parts) : QVariantList();
}

void ChannelDetailScreenModel::retry() {
    if (m_inputs.retry)
        m_inputs.retry();
}

void ChannelDetailScreenModel::refreshPage() {
    if (m_inputs.pullRefresh)
        m_inputs.pullRefresh();
}

bool ChannelDetailScreenModel::stickyBarVisible(double scrollOffset, double windowHeight) const {
    return stickyTitleBarVisible(scrollOffset, windowHeight);
}

int ChannelDetailScreenModel::heroDecodeWidth(double boxWidth, double boxHeight,
                                              double devicePixelRatio) const {
    // Qualified for the same reason as in notInterestedApplies(): the unqualified name would be
    // this method.
    return tavix::heroDecodeWidth(boxWidth, boxHeight, devicePixelRatio);
}

void ChannelDetailScreenModel::snack(const QString& text, int milliseconds) const {
    if (m_inputs.showSnack)
        m_inputs.showSnack(text, milliseconds);
}

void ChannelDetailScreenModel::toggleFavorite() {
    // The channel is passed by value, as the coroutine may still run after a refresh() has
    // replaced m_display.
    if (shown())
        spawn(runToggleFavorite(*shown()), QStringLiteral("detail favourite"));
}

// Runs one toggle and turns a failure into a log line and a snack. After a co_await the model may
// be gone, so from there on it works with its own copies and reaches the model through self, which
// becomes null when the model is destroyed.
QCoro::Task<void> ChannelDetailScreenModel::runToggleFavorite(Channel channel) {
    QPointer<ChannelDetailScreenModel> self(this);
    const bool byTmdb = togglesFavoriteByTmdb(channel);
    // Copies of what the toggle needs: the page may go while it runs.
    const auto toggleTmdb = m_inputs.toggleFavoriteTmdb;
    const auto toggleChannel = m_inputs.toggleFavoriteChannel;
    try {
        // The way is chosen by the channel, not by which function is set: if the matching one is
        // missing, nothing happens and the other is not tried.
        if (byTmdb && toggleTmdb)
            co_await toggleTmdb(*channel.tmdbId(), channel.type());
        else if (!byTmdb && toggleChannel)
            co_await toggleChannel(channel);
    } catch (...) {
        const QString error = describeError(std::current_exception());
        qDebug().noquote() << QStringLiteral("[FAVORITE] toggle failed for %1 (tmdb=%2, type=%3): %4")
                                  .arg(channel.id(),
                                       channel.tmdbId() ? QString::number(*channel.tmdbId())
                                                        : QStringLiteral("null"),
                                       channel.type(), error);
        if (self)
            self->snack(qtTrId("detail_favorite_failed"), 2000);
    }
}

void ChannelDetailScreenModel::toggleNotInterested() {
    // The dismissed state is read before the coroutine starts, so the direction of the change and
    // the message afterwards agree.
    if (notInterestedApplies())
        spawn(runToggleNotInterested(*shown(), isDismissed()), QStringLiteral("detail not interested"));
}

QCoro::Task<void> ChannelDetailScreenModel::runToggleNotInterested(Channel channel, bool dismissed) {
    QPointer<ChannelDetailScreenModel> self(this);
    // A copy of the function, so it stays alive while it is awaited even if the model goes.
    const auto change = dismissed ? m_inputs.undismiss : m_inputs.dismiss;
    if (!change)
        co_return;
    try {
        co_await change(*channel.tmdbId(), channel.type());
    } catch (...) {
        // Leaves without a refresh, since the failed change gives the page nothing new to read.
        if (self)
            self->snack(qtTrId("detail_favorite_failed"), 0);
        co_return;
    }
    if (self) {
        self->snack(
            qtTrId(dismissed ? "detail_back_in_recommendations" : "detail_dismissed_from_recommendations"),
            2000);
        // The dismissal holder has no listener of this page: read it again.
        self->refresh();
    }
}

// Puts the title and the link into the clipboard text. A non-empty link implies a shown channel,
// which is why shown() is dereferenced below without a check.
void ChannelDetailScreenModel::share() {
    const QString link = shareLink();
    if (link.isEmpty() || !m_inputs.copyText)
        return;
    m_inputs.copyText(shareText(shareTitle(*shown()), link));
    snack(qtTrId("detail_share_copied"), 2000);
}

void ChannelDetailScreenModel::openSimilar(int index) {
    // A local copy of the list, so the title stays valid even if push leads to a refresh() that
    // replaces m_similar.
    const QList<Channel> titles = m_similar.valueOrNull().value_or(QList<Channel>());
    if (index < 0 || index >= titles.size() || !m_inputs.push)
        return;
    const Channel& title = titles.at(index);
    // Placeholder entries with this id prefix have no page to open, so choosing one does nothing.
    if (title.id().startsWith(QLatin1String("coming_soon_")))
        return;
    m_inputs.push(detailRouteOf(title));
}

void ChannelDetailScreenModel::openCollectionPart(int index) {
    if (!m_collection || index < 0 || index >= m_collection->parts.size() || !m_inputs.push)
        return;
    const Channel& part = m_collection->parts.at(index);
    // Prefers the TMDB address whenever an id exists: a film with id 603 opens "/detail/movie/603"
    // even if its channel id is a local one. This differs from detailRouteOf(), which asks for the
    // "tmdb:" prefix too.
    m_inputs.push(part.tmdbId() ? QStringLiteral("/detail/%1/%2").arg(part.type()).arg(*part.tmdbId())
                                : QStringLiteral("/channel/") + part.id());
}

void ChannelDetailScreenModel::openVideo(int index, bool resetFirst) {
    if (index < 0 || index >= m_videos.size())
        return;
    // The reset has to come before the launch for this opening to be affected by it.
    if (resetFirst && m_inputs.resetVideoPreference)
        m_inputs.resetVideoPreference();
    VideoLauncher::launch(m_videos.at(index).url(), m_inputs.openUrl);
}

void ChannelDetailScreenModel::openCastMember(int index) {
    if (index < 0 || index >= m_cast.size() || !m_inputs.push)
        return;
    // Uses the person's id, so the cast member with id 31 opens "/actor/31".
    m_inputs.push(QStringLiteral("/actor/") + QString::number(m_cast.at(index).id()));
}

}  // namespace tavix
