#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace tavix {

// Lets every card and tile open the quick-actions sheet of its title, and
// the root's host show it. The app offers its service once its holders
// exist; before that (and in tests without one) a request does nothing.
class QuickActionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(QuickActions)
    QML_SINGLETON
    Q_PROPERTY(QObject* service READ service NOTIFY serviceChanged)
public:
    explicit QuickActionsQml(QObject* parent = nullptr);
    ~QuickActionsQml() override;
    static QuickActionsQml* create(QQmlEngine* engine, QJSEngine*);

    QObject* service() const;
    // The sheet of `channel` (a ChannelValue, or the channel's backend JSON
    // as a map) opened from `opener`, over which a Replay choice shows the
    // replay programmes. `offerQualityChange` adds the quality change of a
    // live channel with several copies, picked among those of
    // `liveCategoryId` ("" for every source).
    Q_INVOKABLE void show(const QVariant& channel, QQuickItem* opener, bool offerQualityChange = false,
                          const QString& liveCategoryId = QString());
    // After a sheet closed: the keys back to `item` unless something else
    // took them.
    Q_INVOKABLE void returnKeys(QQuickItem* item);

    // A ContentQuickActionsService; it stays with its owner, and a service
    // that went is simply gone.
    static void offer(QObject* service);
    static void withdraw();

Q_SIGNALS:
    void serviceChanged();
};

}  // namespace tavix
