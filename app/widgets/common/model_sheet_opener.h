#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class QObject;
class QQmlEngine;
class QQuickItem;

namespace tavix {

// Opens a bottom sheet of the Tavix module over the opener's window, with
// its view model made by the screen registry and owned by the opener. The
// sheet goes when it closes; `released` then decides about the model
// (default: it goes too). Null when the opener has no app root above it
// ("appRoot" property of a page or tab), no window, or the sheet does not
// load.
QObject* openModelSheet(QQmlEngine* engine, QQuickItem* opener, const QString& screen,
                        const QVariantMap& arguments, std::function<void(QObject* model)> released = nullptr);

}  // namespace tavix
