// The home tab's rows of recently added films and series in the screen
// registry: a small list object over their two holders.

#include <QPointer>
#include <QVariantList>

#include "core/widgets/channel_value.h"
#include "providers/catalogue_providers.h"
#include "screen_registry.h"

namespace tavix {

// The films and series the home tab's rows show, as card values; empty
// until their holders have a list.
class HomeTabFeeds : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList movies READ movies NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series NOTIFY changed)
public:
    HomeTabFeeds(ProviderContainer& container, QObject* parent) : QObject(parent), m_container(&container) {
        QPointer<HomeTabFeeds> guard(this);
        const auto refresh = [guard] {
            if (guard)
                guard->refresh();
        };
        m_movieSubscription = container.listen(recentlyAddedMoviesProvider, refresh);
        m_seriesSubscription = container.listen(recentlyAddedSeriesProvider, refresh);
        refresh();
    }

    QVariantList movies() const { return m_movies; }
    QVariantList series() const { return m_series; }

Q_SIGNALS:
    void changed();

private:
    static QVariantList cardsOf(const AsyncValue<QList<Channel>>& state) {
        QVariantList cards;
        if (!state.hasValue())
            return cards;
        for (const Channel& channel : state.value())
            cards.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
        return cards;
    }

    void refresh() {
        m_movies = cardsOf(m_container->read(recentlyAddedMoviesProvider));
        m_series = cardsOf(m_container->read(recentlyAddedSeriesProvider));
        Q_EMIT changed();
    }

    ProviderContainer* m_container;
    ProviderSubscription m_movieSubscription;
    ProviderSubscription m_seriesSubscription;
    QVariantList m_movies;
    QVariantList m_series;
};

namespace {

const ScreenRegistration homeTabFeeds("HomeTabFeeds", [](const ScreenContext& context) -> QObject* {
    return new HomeTabFeeds(context.container, context.owner);
});

}  // namespace
}  // namespace tavix

#include "home_tab_feeds.moc"
