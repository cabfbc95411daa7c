/*
 * Opens the sheets by component name through openModelSheet, handing each its one property. The
 * QML singleton and callers outside QML share openCatchupProgramsSheet, the one sheet here that
 * passes its own rule for releasing the model.
 */
#include "catchup_sheets.h"

#include <QQmlEngine>
#include <QQuickItem>

#include "core/catchup/catchup_programs_sheet_model.h"
#include "model_sheet_opener.h"

namespace tavix {

CatchupSheets::CatchupSheets(QQmlEngine* engine, QObject* parent) : QObject(parent), m_engine(engine) {}

// The QML engine calls this for the singleton and owns the result, so it gets no parent.
CatchupSheets* CatchupSheets::create(QQmlEngine* engine, QJSEngine*) {
    return new CatchupSheets(engine);
}

QObject* CatchupSheets::showCatchupProgramsSheet(QQuickItem* opener, const QVariant& channel) {
    return openCatchupProgramsSheet(m_engine, opener, channel);
}

QObject* openCatchupProgramsSheet(QQmlEngine* engine, QQuickItem* opener, const QVariant& channel) {
    // A launch still waiting for its frame releases the model itself.
    return openModelSheet(engine, opener, QStringLiteral("CatchupProgramsSheet"),
                          {{QStringLiteral("channel"), channel}}, [](QObject* model) {
                              // A model of another type casts to null and is deleted here, like
                              // one with no launch pending. deleteLater waits for the event loop,
                              // so a handler still running on the model can finish.
                              auto* sheetModel = qobject_cast<CatchupProgramsSheetModel*>(model);
                              if (!sheetModel || !sheetModel->hasPendingLaunch())
                                  model->deleteLater();
                          });
}

QObject* CatchupSheets::showManageCategoriesSheet(QQuickItem* opener, const QString& type) {
    return openModelSheet(m_engine, opener, QStringLiteral("ManageCategoriesSheet"),
                          {{QStringLiteral("type"), type}});
}

QObject* CatchupSheets::showPlatformManageSheet(QQuickItem* opener, const QString& type) {
    return openModelSheet(m_engine, opener, QStringLiteral("PlatformManageSheet"),
                          {{QStringLiteral("type"), type}});
}

}  // namespace tavix
