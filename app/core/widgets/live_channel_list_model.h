#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "models/channel.h"

namespace tavix {

// The rows of the player's live channel list: per channel its number in the
// list (from 1), its title in the chosen language, the programme on air and
// the address of its picture (logo, else cover, else TMDB poster; "" for none).
class LiveChannelListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    enum Role { NumberRole = Qt::UserRole + 1, TitleRole, ProgramTitleRole, ImageUrlRole };

    explicit LiveChannelListModel(QObject* parent = nullptr);

    void setChannels(QList<Channel> channels);
    // One entry changed (another source's copy of the same channel).
    void replaceChannel(qsizetype index, const Channel& channel);

    int count() const { return static_cast<int>(m_channels.size()); }
    QString language() const { return m_language; }
    void setLanguage(const QString& language);

    static QString imageUrlOf(const Channel& channel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void languageChanged();

private:
    QList<Channel> m_channels;
    QString m_language = QStringLiteral("en");
};

}  // namespace tavix
