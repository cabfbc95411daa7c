/*
 * Turns a HomeSectionRow into the lists and strings a view reads as properties, converting again
 * only the parts that differ from the row before. update() compares the incoming row with m_row,
 * rebuilds the changed lists as variants, stores the row and emits one signal. The getters for
 * enums translate m_row on every read. The section set in the constructor feeds properties
 * declared constant, so update() has to be given rows of that same section.
 */
#include "core/home/home_section_item.h"

#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

// Holders hand out the same implicitly shared list until they publish a new
// one, so sharing the data means nothing changed.
template <typename T>
bool sameSharedList(const QList<T>& a, const QList<T>& b) {
    // Two empty lists match whatever their buffers. Equal items in separate buffers count as
    // different, which costs only a rebuild. The stored row keeps its reference to the old buffer,
    // so a new list cannot turn up at the same address.
    return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
}

// Compares ids position by position, so the same channels in another order count as a change.
bool sameChannelIds(const QList<Channel>& a, const QList<Channel>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id() != b.at(i).id())
            return false;
    }
    return true;
}

QVariantList listMaps(const QList<CustomList>& lists) {
    QVariantList maps;
    for (const CustomList& list : lists) {
        // A list without a preview image gets an empty previewUrl, so the key is present in every
        // map.
        maps.append(QVariantMap{{QStringLiteral("id"), list.id()},
                                {QStringLiteral("name"), list.name()},
                                {QStringLiteral("itemCount"), list.itemCount()},
                                {QStringLiteral("previewUrl"), list.previewImageUrl().value_or(QString())}});
    }
    return maps;
}

}  // namespace

QVariantList channelValueList(const QList<Channel>& channels) {
    QVariantList values;
    values.reserve(channels.size());
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

// The kind has to be right before the first update(), because its property is constant and has no
// change signal. homeSectionRow picks the same kinds for the same sections.
HomeSectionItem::HomeSectionItem(HomeSection section, QObject* parent) : QObject(parent) {
    m_row.section = section;
    switch (section) {
        case HomeSection::continueWatching:
            m_row.kind = HomeRowKind::continueWatching;
            break;
        case HomeSection::myLists:
            m_row.kind = HomeRowKind::myLists;
            break;
        default:
            m_row.kind = HomeRowKind::content;
            break;
    }
}

void HomeSectionItem::update(HomeSectionRow row,
                             const std::function<QVariantMap(const WatchHistoryItem&)>& historyCard) {
    // homeSectionRow builds the recently-watched list anew on each call, so its buffer never
    // matches the old one and the ids are compared instead. Until the first update m_filled is
    // false, which makes every part count as changed.
    const bool channelsSame = m_filled && (row.section == HomeSection::recentlyWatched
                                               ? sameChannelIds(m_row.channels, row.channels)
                                               : sameSharedList(m_row.channels, row.channels));
    const bool historySame = m_filled && sameSharedList(m_row.historyItems, row.historyItems);
    const bool listsSame = m_filled && m_row.lists == row.lists;
    const bool restSame = m_filled && m_row.title == row.title && m_row.maxCount == row.maxCount &&
                          m_row.seeAll == row.seeAll && m_row.placeholder == row.placeholder &&
                          m_row.shown == row.shown;
    if (channelsSame && historySame && listsSame && restSame)
        return;
    if (!channelsSame)
        m_channels = channelValueList(row.channels);
    if (!historySame) {
        m_historyItems.clear();
        // Without a card function each item still gets an empty map, so card positions keep
        // matching the indexes of row().historyItems.
        for (const WatchHistoryItem& item : row.historyItems)
            m_historyItems.append(historyCard ? historyCard(item) : QVariantMap());
    }
    if (!listsSame)
        m_lists = listMaps(row.lists);
    // Moved last, since the conversions above still read the row. Listeners of the signal then
    // find the new row and the new lists together.
    m_row = std::move(row);
    m_filled = true;
    Q_EMIT changed();
}

QString HomeSectionItem::name() const {
    return homeSectionName(m_row.section);
}

QString HomeSectionItem::kind() const {
    switch (m_row.kind) {
        case HomeRowKind::continueWatching:
            return QStringLiteral("continueWatching");
        case HomeRowKind::myLists:
            return QStringLiteral("myLists");
        case HomeRowKind::content:
            return QStringLiteral("content");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("content");
}

QString HomeSectionItem::rowKey() const {
    if (m_row.section == HomeSection::continueWatching)
        return QStringLiteral("home_continue_watching");
    return QStringLiteral("home_") + name();
}

QString HomeSectionItem::seeAll() const {
    switch (m_row.seeAll) {
        case HomeSeeAll::favorites:
            return QStringLiteral("favorites");
        case HomeSeeAll::expandInPlace:
            return QStringLiteral("expand");
        case HomeSeeAll::none:
            return QString();
    }
    return QString();
}

QString HomeSectionItem::placeholder() const {
    switch (m_row.placeholder) {
        case HomeRowPlaceholder::content:
            return QStringLiteral("content");
        case HomeRowPlaceholder::continueWatching:
            return QStringLiteral("continueWatching");
        case HomeRowPlaceholder::none:
            return QString();
    }
    return QString();
}

}  // namespace tavix
