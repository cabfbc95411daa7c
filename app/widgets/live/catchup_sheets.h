#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace tavix {

// The sheets of the live and catalogue tabs, opened from any page with the
// item that opens them; they return at once.
class CatchupSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit CatchupSheets(QQmlEngine* engine, QObject* parent = nullptr);
    static CatchupSheets* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The replay sheet of `channel` (a ChannelValue); null when the opener
    // has no app root above it or no window.
    Q_INVOKABLE QObject* showCatchupProgramsSheet(QQuickItem* opener, const QVariant& channel);
    // The category management sheet of a content type.
    Q_INVOKABLE QObject* showManageCategoriesSheet(QQuickItem* opener, const QString& type);
    // The platform management sheet of a films or series tab's strip.
    Q_INVOKABLE QObject* showPlatformManageSheet(QQuickItem* opener, const QString& type);

private:
    QQmlEngine* m_engine;
};

// The replay sheet of `channel` (a ChannelValue) over `opener`, for callers
// outside QML; null as above.
QObject* openCatchupProgramsSheet(QQmlEngine* engine, QQuickItem* opener, const QVariant& channel);

}  // namespace tavix
