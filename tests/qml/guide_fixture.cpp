// Test-only QML type (module TavixTest): stands in for the app root of the
// live tab's TV guide. It makes a real TvGuideController over categories the
// test sizes, each channel with a guide of half-hour programmes around the
// present, and records what the guide asked for (plays, and the quick
// actions of a row, answered with no choice).

#include <QtQml/qqml.h>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "core/guide/tv_guide_controller.h"
#include "core/widgets/clock_object.h"

namespace {

tavix::Channel guideFixtureChannel(const QString& id, const QDateTime& now, qint64 copies) {
    QList<tavix::EpgProgram> upcoming;
    const QDateTime first = tavix::GuideWindow::floorToHalfHour(now);
    std::optional<tavix::EpgProgram> current;
    for (int i = 0; i < 8; ++i) {
        tavix::EpgProgram::Fields fields;
        fields.id = id + QStringLiteral("-p%1").arg(i);
        fields.title = QStringLiteral("Show %1").arg(i);
        fields.startTime = first.addSecs(i * 1800);
        fields.endTime = fields.startTime.addSecs(1800);
        if (i == 0)
            current = tavix::EpgProgram(fields);
        else
            upcoming.append(tavix::EpgProgram(fields));
    }
    tavix::Channel::Details details;
    details.epg = tavix::ChannelEpg(current, upcoming);
    details.qualityVariantCount = copies;
    return tavix::Channel(id, QStringLiteral("s1"), QStringLiteral("Channel ") + id,
                          QStringLiteral("http://s/") + id, QStringLiteral("live"),
                          QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), details);
}

class GuideFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList played READ played NOTIFY changed)
    // "channel id|quality change offered" per quick-actions sheet opened.
    Q_PROPERTY(QStringList quickActions READ quickActions NOTIFY changed)
    // The guide's clock (a ClockObject); the system clock when null.
    Q_PROPERTY(QObject* clock MEMBER m_clock)
    Q_PROPERTY(int loadMoreCalls READ loadMoreCalls NOTIFY changed)
    // Channels per category, in sidebar order; set before the guide is made.
    Q_PROPERTY(QVariantList channelCounts MEMBER m_counts)
public:
    explicit GuideFixture(QObject* parent = nullptr) : QObject(parent) {}

    QStringList played() const { return m_played; }
    QStringList quickActions() const { return m_quickActions; }
    int loadMoreCalls() const { return m_loadMore; }

    Q_INVOKABLE QObject* createViewModel(const QString& screen, const QVariantMap& arguments,
                                         QObject* owner) {
        if (screen != QLatin1String("TvEpgGuide"))
            return nullptr;
        const std::shared_ptr<tavix::Clock> clock =
            m_clock ? tavix::ClockObject::clockOf(m_clock) : tavix::systemClock();
        const QDateTime now = clock->now();
        QList<tavix::CategoryWithChannels> categories;
        for (qsizetype c = 0; c < m_counts.size(); ++c) {
            tavix::CategoryWithChannels category;
            category.id = QStringLiteral("cat%1").arg(c);
            category.name = QStringLiteral("Category %1").arg(c);
            for (int i = 0; i < m_counts[c].toInt(); ++i)
                category.channels.append(
                    // The second channel of a category comes in two copies.
                    guideFixtureChannel(category.id + QStringLiteral("-%1").arg(i), now, i == 1 ? 2 : 1));
            category.channelCount = category.channels.size();
            categories.append(category);
        }
        tavix::TvGuideDependencies deps;
        deps.clock = clock;
        deps.categories = [categories] {
            return tavix::AsyncValue<QList<tavix::CategoryWithChannels>>::data(categories);
        };
        deps.loadMore = [this](const tavix::GuideChannelSource&) {
            ++m_loadMore;
            Q_EMIT changed();
        };
        deps.openLive = [this](tavix::Channel channel, QList<tavix::Channel> zapping, QString,
                               std::optional<QString> category) {
            m_played << channel.id() + QStringLiteral("|%1|").arg(zapping.size()) +
                            category.value_or(QStringLiteral("-"));
            Q_EMIT changed();
        };
        deps.quickActions.showSheet = [this](tavix::Channel channel, std::function<void()> onChangeQuality) {
            m_quickActions << channel.id() +
                                  (onChangeQuality ? QStringLiteral("|quality") : QStringLiteral("|-"));
            Q_EMIT changed();
            return noChoice();
        };
        deps.quickActions.resolveQuality = [](std::optional<QString>, tavix::Channel, bool) {
            return noChoice();
        };
        return new tavix::TvGuideController(std::move(deps),
                                            arguments.value(QStringLiteral("active")).toBool(), owner);
    }

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<std::optional<tavix::Channel>> noChoice() { co_return std::nullopt; }

    QObject* m_clock = nullptr;
    QStringList m_quickActions;
    QVariantList m_counts{2, 3};
    QStringList m_played;
    int m_loadMore = 0;
};

void registerGuideFixture() {
    qmlRegisterType<GuideFixture>("TavixTest", 1, 0, "GuideFixture");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerGuideFixture)

#include "guide_fixture.moc"
