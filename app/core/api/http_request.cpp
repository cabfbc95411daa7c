/*
 * Builds a request from a caller's options and gives case-insensitive access to its headers, a
 * JSON body encoder and a shortened path for diagnostics. Everything works on the request's own
 * public fields, so later edits act directly on the values that an earlier step stored.
 */
#include "core/api/http_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavix {

// Returns the first match. An absent header and one with an empty value both give an empty array;
// hasHeader tells them apart.
QByteArray headerIn(const HeaderList& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpRequest HttpRequest::make(const QByteArray& method, const QString& path, const RequestOptions& options) {
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.query = options.query;
    // Going through setHeader merges names that differ only in case: the last value wins, under
    // the first spelling and position.
    for (const auto& [name, value] : options.headers)
        request.setHeader(name, value);
    request.connectTimeout = options.connectTimeout;
    request.sendTimeout = options.sendTimeout;
    request.receiveTimeout = options.receiveTimeout;
    request.totalTimeout = options.totalTimeout;
    request.maxBodyBytes = options.maxBodyBytes;
    request.extra = options.extra;
    request.cancel = options.cancel;
    request.onSendProgress = options.onSendProgress;
    request.onReceiveProgress = options.onReceiveProgress;
    return request;
}

bool HttpRequest::isAbsolute() const {
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString HttpRequest::displayPath() const {
    // The query goes before the search for "://", so an address inside a query is not taken for
    // this path's own host.
    const auto cut = path.indexOf(QLatin1Char('?'));
    QString shown = cut < 0 ? path : path.left(cut);
    if (const auto fragment = shown.indexOf(QLatin1Char('#')); fragment >= 0)
        shown.truncate(fragment);
    // A provider address may carry its account as "user:pass@" before the host.
    const auto authority = shown.indexOf(QLatin1String("://"));
    if (authority >= 0) {
        const auto start = authority + 3;
        auto end = shown.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = shown.size();
        const auto at = shown.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at >= start)
            shown.remove(start, at + 1 - start);
    }
    return shown;
}

QByteArray HttpRequest::header(const QByteArray& name) const {
    return headerIn(headers, name);
}

bool HttpRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    headers.append({name, value});
}

void HttpRequest::removeHeader(const QByteArray& name) {
    // Unlike setHeader, which stops at the first match, this drops every entry of that name.
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Null and undefined both store the text "null", so the body is set either way; leave this
// uncalled to send none. A scalar such as 5 is encoded as "[5]" and then trimmed to "5".
void HttpRequest::setJsonBody(const QJsonValue& value) {
    if (value.isObject())
        body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else if (value.isNull() || value.isUndefined())
        body = QByteArrayLiteral("null");
    else  // a bare scalar: wrap and cut the brackets off
        body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

}  // namespace tavix
