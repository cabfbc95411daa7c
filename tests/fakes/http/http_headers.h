#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace tavix::fakes {

// Header lines in the order they appear on the wire; names keep their case.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Header names are case-insensitive in HTTP, so every lookup compares them that way.
const QPair<QByteArray, QByteArray>* findHeader(const HttpHeaders& headers, QByteArrayView name);
// The first value of that header; empty when absent.
QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name);

}  // namespace tavix::fakes
