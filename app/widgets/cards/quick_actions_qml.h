#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

class QJSEngine;
class QQmlEngine;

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
    // A ChannelValue, or the channel's backend JSON as a map.
    Q_INVOKABLE void show(const QVariant& channel);

    // A ContentQuickActionsService (reached through its `show` method); it
    // stays with its owner, and a service that went is simply gone.
    static void offer(QObject* service);
    static void withdraw();

Q_SIGNALS:
    void serviceChanged();
};

}  // namespace tavix
