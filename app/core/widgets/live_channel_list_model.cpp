/*
 * Serves a flat channel list to views and announces changes at three grains: a model reset for a
 * new list, one row for a replaced channel, and the title role alone for a language switch. Values
 * are computed from the stored channels on each data() call, so nothing derived needs refreshing.
 */
#include "core/widgets/live_channel_list_model.h"

namespace tavix {

LiveChannelListModel::LiveChannelListModel(QObject* parent) : QAbstractListModel(parent) {}

void LiveChannelListModel::setChannels(QList<Channel> channels) {
    // Compared before the move below, which replaces the old list and its size.
    const bool countChanges = channels.size() != m_channels.size();
    beginResetModel();
    m_channels = std::move(channels);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void LiveChannelListModel::replaceChannel(qsizetype index, const Channel& channel) {
    if (index < 0 || index >= m_channels.size())
        return;
    m_channels[index] = channel;
    const QModelIndex changed = this->index(static_cast<int>(index));
    // No role list is given, which tells views that every role of the row may have changed.
    Q_EMIT dataChanged(changed, changed);
}

void LiveChannelListModel::setLanguage(const QString& language) {
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
    if (!m_channels.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {TitleRole});
}

QString LiveChannelListModel::imageUrlOf(const Channel& channel) {
    // A present but empty address is skipped like a missing one: an empty logo with a cover set
    // yields the cover.
    for (const auto& address : {channel.logoUrl(), channel.coverUrl(), channel.tmdbPosterUrl()}) {
        if (address && !address->isEmpty())
            return *address;
    }
    return QString();
}

int LiveChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant LiveChannelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_channels.size())
        return {};
    const Channel& channel = m_channels.at(index.row());
    switch (role) {
        case NumberRole:
            return index.row() + 1;
        case TitleRole:
            return channel.localizedTitle(m_language);
        case ProgramTitleRole:
            return channel.currentProgramTitle().value_or(QString());
        case ImageUrlRole:
            return imageUrlOf(channel);
        default:
            return {};
    }
}

QHash<int, QByteArray> LiveChannelListModel::roleNames() const {
    return {{NumberRole, "number"},
            {TitleRole, "title"},
            {ProgramTitleRole, "programTitle"},
            {ImageUrlRole, "imageUrl"}};
}

}  // namespace tavix
