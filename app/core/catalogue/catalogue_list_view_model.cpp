/*
 * Presents the loaded categories of one type as rows of cards and routes taps to a category page,
 * a detail page or the live player. refresh() stores the state and derives the row maps from it in
 * the same order, so a row index from the view also finds its category in the stored state. It has
 * to be called again after each state change, as nothing here watches the source.
 */
#include "core/catalogue/catalogue_list_view_model.h"

#include <QUrl>
#include <memory>

#include "core/home/home_card_tap.h"
#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

// A merged category stands for several local ones: no single id limits the
// quality choice.
std::optional<QString> liveCategoryIdOf(const CategoryWithChannels& category) {
    if (category.isMerged())
        return std::nullopt;
    return category.id;
}

}  // namespace

CatalogueListViewModel::CatalogueListViewModel(CatalogueListViewDependencies deps, QString type,
                                               QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_type(std::move(type)) {
    refresh();
}

void CatalogueListViewModel::refresh() {
    m_state = m_deps.state();
    m_categories.clear();
    // Rows are built whenever a value is present, even next to an error, so categories() may still
    // hold rows while status() is "error".
    if (m_state.hasValue()) {
        for (const CategoryWithChannels& category : m_state.value()) {
            QVariantList channels;
            for (const Channel& channel : category.channels)
                channels.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
            m_categories.append(QVariantMap{
                {QStringLiteral("id"), category.id},
                {QStringLiteral("name"), category.name},
                {QStringLiteral("channelCount"), category.channelCount},
                {QStringLiteral("channels"), channels},
                {QStringLiteral("liveCategoryId"), liveCategoryIdOf(category).value_or(QString())}});
        }
    }
    Q_EMIT changed();
}

QString CatalogueListViewModel::status() const {
    // A value without an error counts as "data" without asking whether the state is loading, so a
    // reload that keeps its old value does not replace the list with a loading view.
    if (m_state.hasValue() && !m_state.hasError())
        return QStringLiteral("data");
    return m_state.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
}

void CatalogueListViewModel::grow() {
    if (m_deps.grow)
        m_deps.grow();
}

void CatalogueListViewModel::retry() {
    if (m_deps.reload)
        m_deps.reload();
}

void CatalogueListViewModel::seeAll(int index) {
    // The state is asked for a value before its size is read; an index outside the list is
    // ignored.
    if (!m_state.hasValue() || index < 0 || index >= m_state.value().size() || !m_deps.push)
        return;
    const CategoryWithChannels& category = m_state.value().at(index);
    m_deps.push(categoryAddress(category), categoryExtra(category));
}

void CatalogueListViewModel::open(int categoryIndex, int channelIndex) {
    if (!m_state.hasValue() || categoryIndex < 0 || categoryIndex >= m_state.value().size() || !m_deps.push)
        return;
    const QList<Channel>& channels = m_state.value().at(categoryIndex).channels;
    if (channelIndex < 0 || channelIndex >= channels.size())
        return;
    const Channel& chosen = channels.at(channelIndex);
    // The tap is resolved against the channels of this row alone, so zapping stays within the row.
    const HomeCardTap tap = homeCardTap(chosen, channels, m_deps.language);
    if (tap.kind == HomeCardTap::Kind::LiveTv) {
        if (m_deps.openLive)
            m_deps.openLive(chosen, tap.zappingList, tap.title,
                            liveCategoryIdOf(m_state.value().at(categoryIndex)));
        return;
    }
    // An invalid QVariant stands for no extra data, as only category pages receive any.
    m_deps.push(chosen.detailRoute(), QVariant());
}

QString CatalogueListViewModel::categoryAddress(const CategoryWithChannels& category) {
    // Encoding keeps an id within one path segment: "a/b" becomes "/category/a%2Fb". The encoded
    // bytes are plain ASCII, so fromLatin1 loses nothing.
    return QStringLiteral("/category/") + QString::fromLatin1(QUrl::toPercentEncoding(category.id));
}

QVariantMap CatalogueListViewModel::categoryExtra(const CategoryWithChannels& category) {
    QVariantMap extra{{QStringLiteral("name"), category.name}, {QStringLiteral("type"), category.type}};
    // Member ids are added only from two upwards: "a" and "b" give "a,b", while a category with a
    // single id is already identified by its address.
    if (category.effectiveCategoryIds().size() >= 2)
        extra.insert(QStringLiteral("memberIds"), category.effectiveCategoryIds().join(QLatin1Char(',')));
    return extra;
}

}  // namespace tavix
