#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>

#include "models/channel.h"

namespace tavix {

// The rules of a titled row of poster cards: the cap, "See All" (the
// caller's action, else expanding the row in place for as long as the row
// lives), the TV See-All card and which card ends the row, and what a tap
// does. The row's QML only lays out what this says.
class ContentRowModel : public QObject {
    Q_OBJECT
    // ChannelValue records (or channel maps as the backend sends them).
    Q_PROPERTY(QVariantList channels READ channels WRITE setChannels NOTIFY changed)
    // Above 0: at most that many cards until "See All".
    Q_PROPERTY(int maxCount READ maxCount WRITE setMaxCount NOTIFY changed)
    Q_PROPERTY(bool hasSeeAllAction READ hasSeeAllAction WRITE setHasSeeAllAction NOTIFY changed)
    Q_PROPERTY(bool tvLayout READ tvLayout WRITE setTvLayout NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QVariantList shownChannels READ shownChannels NOTIFY changed)
    Q_PROPERTY(bool limited READ limited NOTIFY changed)
    Q_PROPERTY(bool showSeeAllButton READ showSeeAllButton NOTIFY changed)
    Q_PROPERTY(bool showSeeAllCard READ showSeeAllCard NOTIFY changed)
    // The card that keeps the focus at the row's end, -1 for none.
    Q_PROPERTY(int rowEndIndex READ rowEndIndex NOTIFY changed)
public:
    explicit ContentRowModel(QObject* parent = nullptr);

    QVariantList channels() const { return m_channelValues; }
    void setChannels(const QVariantList& channels);
    void setChannelList(const QList<Channel>& channels);
    int maxCount() const { return m_maxCount; }
    void setMaxCount(int count);
    bool hasSeeAllAction() const { return m_hasSeeAllAction; }
    void setHasSeeAllAction(bool has);
    bool tvLayout() const { return m_tvLayout; }
    void setTvLayout(bool tv);
    QString language() const { return m_language; }
    void setLanguage(const QString& language);

    bool expanded() const { return m_expanded; }
    bool limited() const;
    QList<Channel> shownChannelList() const;
    QVariantList shownChannels() const;
    bool showSeeAllButton() const { return !m_tvLayout && limited(); }
    bool showSeeAllCard() const { return m_tvLayout && limited(); }
    int rowEndIndex() const;

    // The caller's action when it has one, else the row expands.
    Q_INVOKABLE void seeAll();
    // Chooses the shown card at `index`.
    Q_INVOKABLE void tap(int index);

Q_SIGNALS:
    void changed();
    void seeAllRequested();
    void comingSoonRequested(const QVariant& channel);
    // The zapping list holds ChannelValue records.
    void liveRequested(const QVariant& channel, const QVariantList& zappingList, const QString& title);
    void detailRequested(const QString& route);

private:
    QVariantList m_channelValues;
    QList<Channel> m_channels;
    int m_maxCount = 0;
    bool m_hasSeeAllAction = false;
    bool m_tvLayout = false;
    bool m_expanded = false;
    QString m_language = QStringLiteral("en");
};

}  // namespace tavix
