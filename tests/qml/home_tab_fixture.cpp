// Test-only QML type (module TavixTest): stands in for the app root of a home
// tab. It makes a real HomeTabViewModel (and the lists row's real
// MyListsViewModel) over feeds the test fills, on a virtual clock, and records
// what the tab asked to open.

#include <QtQml/qqml.h>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "core/home/continue_watching_card.h"
#include "core/home/home_tab_view_model.h"
#include "core/home/my_lists_view_model.h"
#include "fakes/time/manual_clock.h"

namespace {

// Builds real home view models whose dependencies are lambdas over the fixture's own members. The
// fill methods change those members and then call rebuild, which makes the living models read them
// again; fills may therefore come before or after a model is created. Requests travel the other
// way: the models call the push, open, resume or refresh lambdas, and note turns each call into a
// prefixed string in opened. The lambdas hold the fixture's bare this, so it must stay alive as
// long as the models can call them.
tavix::Channel fixtureChannel(const QString& id, const QString& type) {
    tavix::Channel::Details details;
    details.tmdbBackdropUrl = QStringLiteral("image://missing/") + id;
    return tavix::Channel(id, QStringLiteral("s1"), QStringLiteral("Title ") + id, QString(), type,
                          QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), details);
}

// Tracks one home model and one lists model at a time. Creating a second of the same kind replaces
// the tracked pointer, and the earlier one gets no further rebuilds from here.
class HomeTabFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList opened READ opened NOTIFY openedChanged)
public:
    explicit HomeTabFixture(QObject* parent = nullptr) : QObject(parent) {}

    QStringList opened() const { return m_opened; }

    // What the tab calls on its app root.
    Q_INVOKABLE QObject* createViewModel(const QString& screen, const QVariantMap&, QObject* owner) {
        // The lists row asks for its model through the same call as the tab, so the screen name
        // picks the type; an unknown name gives null.
        if (screen == QLatin1String("MyLists"))
            return createMyListsModel(owner);
        if (screen != QLatin1String("HomeTab"))
            return nullptr;
        tavix::HomeTabViewDependencies deps;
        deps.sources = [this] { return m_sources; };
        // Answers with no value at all, which is different from an empty list of sections.
        deps.sectionOrder = [] { return std::optional<QList<tavix::HomeSection>>(); };
        deps.hiddenSections = [] { return std::optional<QList<tavix::HomeSection>>(); };
        deps.hasContent = [this] { return m_hasContent; };
        deps.isLoading = [] { return false; };
        // The hero depends on the popular films alone: fillPopular(0) takes it away even when
        // other rows have content.
        deps.hasHero = [this] { return !m_popular.isEmpty(); };
        deps.visibleSections = [this] { return m_visible; };
        deps.feeds = [this] { return m_feeds; };
        deps.historyCard = [this](const tavix::WatchHistoryItem& item) {
            return tavix::continueWatchingCard(item, m_texts, std::nullopt);
        };
        deps.refresh = [this] { note(QStringLiteral("refresh")); };
        // The prefix tells who asked: routes pushed by the tab start with "route:", those from the
        // lists row with "lists:".
        deps.push = [this](QString address, QVariant) { note(QStringLiteral("route:") + address); };
        deps.openLive = [this](tavix::Channel channel, std::optional<QList<tavix::Channel>>, QString) {
            note(QStringLiteral("live:") + channel.id());
        };
        deps.activateHistory = [this](tavix::WatchHistoryItem item) {
            note(QStringLiteral("resume:") + item.channel().id());
        };
        deps.clock = m_clock;
        m_model = new tavix::HomeTabViewModel(std::move(deps), QStringLiteral("en"), owner);
        // Data filled before the tab asked for its model is taken in here, before the tab sees it.
        m_model->rebuild();
        return m_model;
    }

    // Popular films (all with backdrops) for the hero and their row.
    Q_INVOKABLE void fillPopular(int count) {
        // The films are kept apart from the feed because hasHero reads this list directly.
        m_popular.clear();
        for (int i = 0; i < count; ++i)
            m_popular << fixtureChannel(QStringLiteral("F%1").arg(i + 1), QStringLiteral("movie"));
        m_feeds.popularMovies = tavix::AsyncValue<QList<tavix::Channel>>::data(m_popular);
        // Appends on each call, so the sections stand in the order of the fill calls; fill a
        // section once to keep it listed once.
        m_visible << tavix::HomeSection::popularMovies;
        // The flag can be raised but not lowered: after fillPopular(3), a later fillPopular(0)
        // leaves it true.
        m_hasContent = m_hasContent || count > 0;
        rebuild();
    }
    // Films to resume; the first `count` of them.
    Q_INVOKABLE void fillContinueWatching(int count) {
        QList<tavix::WatchHistoryItem> items;
        for (int i = 0; i < count; ++i) {
            tavix::WatchHistoryItem::Fields fields{fixtureChannel(QStringLiteral("C%1").arg(i + 1), "movie")};
            // 600 of 1200 seconds puts each film exactly halfway.
            fields.progressSeconds = 600;
            fields.durationSeconds = 1200;
            items << tavix::WatchHistoryItem(fields);
        }
        m_feeds.continueWatching = tavix::AsyncValue<QList<tavix::WatchHistoryItem>>::data(items);
        m_visible << tavix::HomeSection::continueWatching;
        m_hasContent = m_hasContent || count > 0;
        rebuild();
    }
    // Leaves m_hasContent alone, so custom lists by themselves do not make hasContent answer true.
    Q_INVOKABLE void fillLists(int count) {
        QList<tavix::CustomList> lists;
        for (int i = 0; i < count; ++i) {
            lists << tavix::CustomList::fromJson(QJsonObject{{"id", QStringLiteral("L%1").arg(i + 1)},
                                                             {"name", QStringLiteral("List %1").arg(i + 1)},
                                                             {"created_at", "2026-01-01T00:00:00Z"}});
        }
        m_feeds.customLists = tavix::AsyncValue<QList<tavix::CustomList>>::data(lists);
        m_visible << tavix::HomeSection::myLists;
        rebuild();
    }
    // The picture that stands for one list; the lists row's model shows it.
    Q_INVOKABLE void setListPreview(const QString& listId, const QString& url) {
        m_listPreviews.insert(listId, url);
        // Only the lists model reads previews, so the home model is not rebuilt.
        if (m_listsModel)
            m_listsModel->refresh();
    }
    // A source created `secondsAgo` seconds ago that never synced.
    Q_INVOKABLE void addFreshSource(int secondsAgo) {
        tavix::Source::Fields fields;
        fields.id = QStringLiteral("fresh");
        fields.isActive = true;
        // The age is counted back from the virtual clock, so advance() makes the source older
        // without real waiting: created 30 seconds ago, it is 90 seconds old after advance(60000).
        fields.createdAt = m_clock->now().addSecs(-secondsAgo);
        // Replaces the whole list, so a second call leaves one source with the new age.
        m_sources = QList<tavix::Source>{tavix::Source(fields)};
        rebuild();
    }
    Q_INVOKABLE void advance(int ms) { m_clock->advance(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE void clearOpened() {
        m_opened.clear();
        Q_EMIT openedChanged();
    }

Q_SIGNALS:
    void openedChanged();

private:
    QObject* createMyListsModel(QObject* owner) {
        tavix::MyListsViewDependencies deps;
        deps.lists = [this] { return m_feeds.customLists; };
        deps.preview = [this](const QString& listId) {
            const auto found = m_listPreviews.constFind(listId);
            // A list without a preview answers as loaded with no picture, not as still loading.
            if (found == m_listPreviews.cend())
                return tavix::AsyncValue<std::optional<QString>>::data(std::nullopt);
            return tavix::AsyncValue<std::optional<QString>>::data(*found);
        };
        deps.push = [this](QString address) { note(QStringLiteral("lists:") + address); };
        m_listsModel = new tavix::MyListsViewModel(std::move(deps), owner);
        return m_listsModel;
    }
    // Either pointer may be null, before the tab has asked for that model or after the model was
    // destroyed.
    void rebuild() {
        if (m_model)
            m_model->rebuild();
        if (m_listsModel)
            m_listsModel->refresh();
    }
    void note(const QString& what) {
        m_opened << what;
        Q_EMIT openedChanged();
    }

    std::shared_ptr<tavix::ManualClock> m_clock = std::make_shared<tavix::ManualClock>();
    tavix::AppLocalizations m_texts = tavix::AppLocalizations::lookup(QStringLiteral("en"));
    // Starts as a present but empty list, which is not the same as an optional without a value.
    std::optional<QList<tavix::Source>> m_sources = QList<tavix::Source>();
    QList<tavix::Channel> m_popular;
    QList<tavix::HomeSection> m_visible;
    tavix::HomeTabFeeds m_feeds;
    bool m_hasContent = false;
    QStringList m_opened;
    QPointer<tavix::HomeTabViewModel> m_model;
    QHash<QString, QString> m_listPreviews;
    QPointer<tavix::MyListsViewModel> m_listsModel;
};

void registerHomeTabFixture() {
    qmlRegisterType<HomeTabFixture>("TavixTest", 1, 0, "HomeTabFixture");
}

}  // namespace

// Runs while static objects are initialised, before main, so the type is registered by the time a
// QML test imports the module.
Q_CONSTRUCTOR_FUNCTION(registerHomeTabFixture)

#include "home_tab_fixture.moc"
