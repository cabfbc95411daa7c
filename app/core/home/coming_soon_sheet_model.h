#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "models/channel.h"

namespace tavix {

// What the sheet of an announced title shows, in the interface language:
// poster, title, year, rating with one decimal and description, each only
// when the title has it.
class ComingSoonSheetModel : public QObject {
    Q_OBJECT
    // A ChannelValue record, or a channel map as the backend sends it.
    Q_PROPERTY(QVariant channel READ channel WRITE setChannel NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString yearText READ yearText NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
public:
    explicit ComingSoonSheetModel(QObject* parent = nullptr);

    QVariant channel() const { return m_channelValue; }
    void setChannel(const QVariant& channel);
    QString language() const { return m_language; }
    void setLanguage(const QString& language);

    QString posterUrl() const;
    QString title() const;
    QString yearText() const;
    // "8.0" for a rating of 8; empty without a rating.
    QString ratingText() const;
    QString description() const;

Q_SIGNALS:
    void changed();

private:
    QVariant m_channelValue;
    std::optional<Channel> m_channel;
    QString m_language = QStringLiteral("en");
};

}  // namespace tavix
