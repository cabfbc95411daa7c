// Precompiled for every target that builds on tavix_core: the standard, Qt Core,
// Qt Network and QCoro headers nearly every translation unit pulls in. Only
// stable third-party headers belong here; a project header would make every
// edit to it rebuild the whole target.
#pragma once

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>
