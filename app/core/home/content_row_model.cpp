/*
 * Decides which cards of a row are shown and what choosing one leads to. The setters store their
 * input and emit one common signal; the cap, the See-All flags and the end index are worked out
 * from that state on each read. Taps are resolved against the shown cards and leave as signals, so
 * the model itself opens nothing.
 */
#include "core/home/content_row_model.h"

#include <QJsonObject>
#include <memory>

#include "core/home/home_card_tap.h"
#include "core/widgets/channel_value.h"
#include "core/widgets/channel_variant.h"

namespace tavix {

namespace {

QVariant contentRowValueOf(const Channel& channel) {
    return QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)});
}

}  // namespace

ContentRowModel::ContentRowModel(QObject* parent) : QObject(parent) {}

// The two lists must stay parallel: a value that gives no channel is left out of both, so an index
// means the same card in shownChannels and in shownChannelList.
void ContentRowModel::setChannels(const QVariantList& channels) {
    m_channelValues.clear();
    m_channels.clear();
    for (const QVariant& value : channels) {
        if (auto channel = channelFromVariant(value)) {
            m_channels.append(*channel);
            m_channelValues.append(value);
        }
    }
    Q_EMIT changed();
}

// Goes through setChannels so that both lists are filled in one place and changed is emitted once.
void ContentRowModel::setChannelList(const QList<Channel>& channels) {
    QVariantList values;
    for (const Channel& channel : channels)
        values.append(contentRowValueOf(channel));
    setChannels(values);
}

void ContentRowModel::setMaxCount(int count) {
    if (count == m_maxCount)
        return;
    m_maxCount = count;
    Q_EMIT changed();
}

void ContentRowModel::setHasSeeAllAction(bool has) {
    if (has == m_hasSeeAllAction)
        return;
    m_hasSeeAllAction = has;
    Q_EMIT changed();
}

void ContentRowModel::setTvLayout(bool tv) {
    if (tv == m_tvLayout)
        return;
    m_tvLayout = tv;
    Q_EMIT changed();
}

void ContentRowModel::setLanguage(const QString& language) {
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT changed();
}

// A cap of 0 or less means no cap. With a cap of 10, ten channels are not limited and eleven are.
bool ContentRowModel::limited() const {
    return m_maxCount > 0 && m_maxCount < m_channels.size() && !m_expanded;
}

QList<Channel> ContentRowModel::shownChannelList() const {
    return limited() ? m_channels.mid(0, m_maxCount) : m_channels;
}

QVariantList ContentRowModel::shownChannels() const {
    return limited() ? m_channelValues.mid(0, m_maxCount) : m_channelValues;
}

// With the See-All card shown, no channel card ends the row. An empty row also gives -1, as 0 - 1.
int ContentRowModel::rowEndIndex() const {
    if (showSeeAllCard())
        return -1;
    return static_cast<int>(shownChannelList().size()) - 1;
}

void ContentRowModel::seeAll() {
    if (m_hasSeeAllAction) {
        Q_EMIT seeAllRequested();
        return;
    }
    if (m_expanded)
        return;
    // Nothing sets this back, so the row stays expanded when its channels are replaced.
    m_expanded = true;
    Q_EMIT changed();
}

void ContentRowModel::tap(int index) {
    // This local list keeps the chosen card valid while the signals below run, even if a receiver
    // sets new channels.
    const QList<Channel> shown = shownChannelList();
    if (index < 0 || index >= shown.size())
        return;
    const Channel& chosen = shown.at(index);
    const HomeCardTap action = homeCardTap(chosen, shown, m_language);
    switch (action.kind) {
        case HomeCardTap::Kind::ComingSoonSheet:
            Q_EMIT comingSoonRequested(contentRowValueOf(chosen));
            break;
        case HomeCardTap::Kind::LiveTv: {
            QVariantList zapping;
            for (const Channel& channel : action.zappingList)
                zapping.append(contentRowValueOf(channel));
            Q_EMIT liveRequested(contentRowValueOf(chosen), zapping, action.title);
            break;
        }
        case HomeCardTap::Kind::Detail:
            Q_EMIT detailRequested(action.route);
            break;
    }
}

}  // namespace tavix
