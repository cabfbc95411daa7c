#include "core/catalogue/category_page_view_model.h"

#include <memory>

#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

QVariantList channelValuesOf(const QList<Channel>& channels) {
    QVariantList values;
    values.reserve(channels.size());
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

QString asyncStatusText(AsyncStatus status) {
    switch (status) {
        case AsyncStatus::Loading:
            return QStringLiteral("loading");
        case AsyncStatus::Data:
            return QStringLiteral("data");
        case AsyncStatus::Error:
            return QStringLiteral("error");
    }
    return QStringLiteral("loading");
}

}  // namespace

CategoryPageViewModel::CategoryPageViewModel(CategoryPageViewDependencies deps, QString title, bool isLive,
                                             QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_title(std::move(title)), m_isLive(isLive) {
    refresh();
}

void CategoryPageViewModel::refresh() {
    m_state = m_deps.state();
    m_channels = m_state.hasValue() ? channelValuesOf(m_state.value().channels) : QVariantList();
    Q_EMIT changed();
}

QString CategoryPageViewModel::status() const {
    // A reload with a page at hand keeps showing it.
    if (m_state.isLoading() && m_state.hasValue() && !m_state.error())
        return QStringLiteral("data");
    return asyncStatusText(m_state.status());
}

int CategoryPageViewModel::total() const {
    return m_state.hasValue() ? int(m_state.value().total) : 0;
}

bool CategoryPageViewModel::hasMore() const {
    return m_state.hasValue() && m_state.value().hasMore;
}

void CategoryPageViewModel::loadMore() {
    if (hasMore() && m_deps.loadMore)
        m_deps.loadMore();
}

void CategoryPageViewModel::retry() {
    if (m_deps.reload)
        m_deps.reload();
}

void CategoryPageViewModel::open(int index) {
    if (!m_state.hasValue() || index < 0 || index >= m_state.value().channels.size() || !m_deps.push)
        return;
    m_deps.push(m_state.value().channels.at(index).detailRoute());
}

}  // namespace tavix
