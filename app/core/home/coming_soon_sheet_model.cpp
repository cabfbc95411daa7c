/*
 * Turns one announced title into the texts of its sheet. setChannel keeps the value as it was
 * given and a parsed channel beside it; the getters work from the parsed channel and the language
 * on each read and give empty text without a channel. One signal serves all properties, so a new
 * title or language refreshes the whole sheet.
 */
#include "core/home/coming_soon_sheet_model.h"

#include <QJsonObject>

#include "core/widgets/channel_value.h"

namespace tavix {

ComingSoonSheetModel::ComingSoonSheetModel(QObject* parent) : QObject(parent) {}

void ComingSoonSheetModel::setChannel(const QVariant& channel) {
    m_channelValue = channel;
    // Cleared before reading, so a value that is empty or cannot be read does not leave the former
    // title on the sheet.
    m_channel.reset();
    if (channel.metaType() == QMetaType::fromType<ChannelValue>()) {
        const ChannelValue held = channel.value<ChannelValue>();
        if (held.channel)
            m_channel = *held.channel;
    } else if (const QVariantMap map = channel.toMap(); !map.isEmpty()) {
        try {
            m_channel = Channel::fromJson(QJsonObject::fromVariantMap(map));
        } catch (const std::exception&) {
            // An unreadable record shows an empty sheet.
        }
    }
    Q_EMIT changed();
}

void ComingSoonSheetModel::setLanguage(const QString& language) {
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT changed();
}

QString ComingSoonSheetModel::posterUrl() const {
    if (!m_channel)
        return {};
    return m_channel->localizedPosterImage(m_language).value_or(QString());
}

QString ComingSoonSheetModel::title() const {
    return m_channel ? m_channel->localizedTitle(m_language) : QString();
}

QString ComingSoonSheetModel::yearText() const {
    if (!m_channel || !m_channel->tmdbYear())
        return {};
    return QString::number(*m_channel->tmdbYear());
}

QString ComingSoonSheetModel::ratingText() const {
    if (!m_channel || !m_channel->tmdbRating())
        return {};
    // Rounds to one decimal with a point in every language: 7.46 gives "7.5".
    return QString::number(*m_channel->tmdbRating(), 'f', 1);
}

QString ComingSoonSheetModel::description() const {
    if (!m_channel)
        return {};
    return m_channel->localizedDescription(m_language).value_or(QString());
}

}  // namespace tavix
