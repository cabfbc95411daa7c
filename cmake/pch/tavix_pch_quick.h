// Precompiled for the QML module and the programs that host QML: the core set
// plus Qt Qml and Qt Quick.
#pragma once

#include "tavix_pch_core.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
