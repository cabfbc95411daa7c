/*
 * Creates a sheet's view model through the app root above the opener, builds the QML sheet of the
 * same name around it and opens it. The sheet's destruction then decides the model's fate.
 */
#include "model_sheet_opener.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app_root.h"

namespace tavix {

namespace {

// The search starts at the item itself. A null item gives null, so a root found by the caller also
// proves that the opener exists.
AppRoot* appRootAbove(QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        if (auto* root = qobject_cast<AppRoot*>(item->property("appRoot").value<QObject*>()))
            return root;
    }
    return nullptr;
}

}  // namespace

QObject* openModelSheet(QQmlEngine* engine, QQuickItem* opener, const QString& screen,
                        const QVariantMap& arguments, std::function<void(QObject* model)> released) {
    AppRoot* root = appRootAbove(opener);
    if (!root || !opener->window())
        return nullptr;
    QObject* model = root->createViewModel(screen, arguments, opener);
    if (!model)
        return nullptr;
    QQmlComponent component(engine);
    component.setData(QStringLiteral("import Tavix\n%1 {}\n").arg(screen).toUtf8(), QUrl());
    QObject* sheet = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue<QObject*>(opener->window()->contentItem())},
         {QStringLiteral("model"), QVariant::fromValue(model)},
         {QStringLiteral("opener"), QVariant::fromValue<QObject*>(opener)}},
        qmlContext(opener));
    if (!sheet) {
        qWarning().noquote() << "sheet" << screen << "does not load:" << component.errorString();
        // No sheet will release this model, so it is released here rather than left until the
        // opener goes.
        model->deleteLater();
        return nullptr;
    }
    // The visual parent is the window's content; this parent makes the sheet go with its opener.
    sheet->setParent(opener);
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    // The model may be destroyed before the sheet, as the opener owns both.
    QPointer<QObject> kept(model);
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    QObject::connect(sheet, &QObject::destroyed, model, [kept, released] {
        if (!kept)
            return;
        if (released)
            released(kept);
        else
            kept->deleteLater();
    });
    QMetaObject::invokeMethod(sheet, "open");
    return sheet;
}

}  // namespace tavix
