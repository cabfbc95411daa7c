#include "providers/channel_detail_view_models.h"

#include <QPointer>
#include <memory>
#include <vector>

#include "providers/channel_detail_providers.h"
#include "providers/title_extras_providers.h"

namespace tavix {

namespace {

// The holders the page listens to. The page's own holder is always one; the
// others follow from what it shows (its TMDB key, its id and type), and are
// listened to again whenever that changes.
class ChannelDetailWiring {
public:
    ChannelDetailWiring(ProviderContainer& container, const ProviderBase& page,
                        std::function<AsyncValue<ChannelDetail>()> readPage, QString language)
        : m_container(&container),
          m_page(&page),
          m_readPage(std::move(readPage)),
          m_language(std::move(language)) {}

    void attach(ChannelDetailScreenModel* model) {
        m_model = model;
        m_pageSubscription = m_container->listen(*m_page, [this] { onChange(); });
        onChange();
    }

    std::optional<DetailKey> key() const { return m_key; }
    QString shownId() const { return m_shownId; }
    QString shownType() const { return m_shownType; }

private:
    void onChange() {
        const AsyncValue<ChannelDetail> page = m_readPage();
        std::optional<DetailKey> key;
        QString id;
        QString type;
        if (page.hasValue()) {
            const Channel& channel = page.value().channel;
            id = channel.id();
            type = channel.type();
            if (channel.tmdbId() && *channel.tmdbId() > 0 && !channel.isLive())
                key = DetailKey{*channel.tmdbId(), channel.type()};
        }
        if (key != m_key || id != m_shownId || type != m_shownType) {
            m_key = key;
            m_shownId = id;
            m_shownType = type;
            resubscribe();
        }
        if (m_model)
            m_model->refresh();
    }

    template <typename P>
    void follow(const P& holder) {
        m_sections.push_back(m_container->listen(holder, [this] {
            if (m_model)
                m_model->refresh();
        }));
    }

    void resubscribe() {
        m_sections.clear();
        const bool local = !m_shownId.isEmpty() && !m_shownId.startsWith(QLatin1String("tmdb:"));
        if (local) {
            follow(channelQualityVariantsProvider(m_shownId));
            if (m_shownType == QLatin1String("series"))
                follow(episodesProvider(m_shownId));
        }
        if (m_key) {
            follow(detailProvider(*m_key));
            follow(detailCreditsProvider(*m_key));
            follow(detailVideosProvider(DetailVideosParams{*m_key, m_language}));
            follow(detailSimilarProvider(*m_key));
            follow(detailCollectionProvider(*m_key));
        }
    }

    ProviderContainer* m_container;
    const ProviderBase* m_page;
    std::function<AsyncValue<ChannelDetail>()> m_readPage;
    QString m_language;
    QPointer<ChannelDetailScreenModel> m_model;
    ProviderSubscription m_pageSubscription;
    std::vector<ProviderSubscription> m_sections;
    std::optional<DetailKey> m_key;
    QString m_shownId;
    QString m_shownType;
};

template <typename T>
AsyncValue<T> emptyData() {
    return AsyncValue<T>::data(T());
}

}  // namespace

ChannelDetailScreenModel* makeChannelDetailScreenModel(ProviderContainer& container,
                                                       const QVariantMap& arguments,
                                                       std::function<void(QString address)> push,
                                                       const QString& language, QObject* parent) {
    ProviderContainer* scope = &container;
    const ProviderBase* pageHolder = nullptr;
    std::function<AsyncValue<ChannelDetail>()> readPage;
    QString heroId;
    if (arguments.contains(QStringLiteral("channelId"))) {
        heroId = arguments.value(QStringLiteral("channelId")).toString();
        const auto* holder = &channelDetailProvider(heroId);
        pageHolder = holder;
        readPage = [scope, holder] { return scope->read(*holder); };
    } else {
        const DetailKey key{arguments.value(QStringLiteral("tmdbId")).toLongLong(),
                            arguments.value(QStringLiteral("type")).toString()};
        heroId = QStringLiteral("tmdb:") + QString::number(key.tmdbId);
        const auto* holder = &tmdbDetailProvider(key);
        pageHolder = holder;
        readPage = [scope, holder] { return scope->read(*holder); };
    }

    auto wiring = std::make_shared<ChannelDetailWiring>(container, *pageHolder, readPage, language);
    std::weak_ptr<ChannelDetailWiring> weak = wiring;
    const auto keyOf = [weak]() -> std::optional<DetailKey> {
        const auto w = weak.lock();
        return w ? w->key() : std::nullopt;
    };
    const auto localIdOf = [weak]() -> QString {
        const auto w = weak.lock();
        if (!w || w->shownId().startsWith(QLatin1String("tmdb:")))
            return QString();
        return w->shownId();
    };

    ChannelDetailScreenInputs inputs;
    inputs.page = readPage;
    inputs.detail = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailProvider(*key)) : emptyData<QJsonObject>();
    };
    inputs.copies = [scope, localIdOf] {
        const QString id = localIdOf();
        return id.isEmpty() ? emptyData<ChannelQualityVariants>()
                            : scope->read(channelQualityVariantsProvider(id));
    };
    inputs.episodes = [scope, weak, localIdOf] {
        const auto w = weak.lock();
        const QString id = localIdOf();
        if (id.isEmpty() || !w || w->shownType() != QLatin1String("series"))
            return emptyData<QList<EpisodeSeason>>();
        return scope->read(episodesProvider(id));
    };
    inputs.cast = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailCreditsProvider(*key)) : emptyData<QList<CastMember>>();
    };
    inputs.videos = [scope, keyOf, language] {
        const auto key = keyOf();
        return key ? scope->read(detailVideosProvider(DetailVideosParams{*key, language}))
                   : emptyData<QList<TmdbVideo>>();
    };
    inputs.similar = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailSimilarProvider(*key)) : emptyData<QList<Channel>>();
    };
    inputs.collection = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailCollectionProvider(*key))
                   : emptyData<std::optional<CollectionPayload>>();
    };
    inputs.retry = [scope, pageHolder] { scope->invalidate(*pageHolder); };
    inputs.push = std::move(push);

    auto* model = new ChannelDetailScreenModel(std::move(inputs), heroId, language, parent);
    QObject::connect(model, &QObject::destroyed, model, [wiring]() mutable { wiring.reset(); });
    wiring->attach(model);
    return model;
}

}  // namespace tavix
