/*
 * Takes the middle part of a token through Base64, UTF-8 and JSON to its "exp" number, giving up
 * with none at the first step that fails.
 */
#include "core/auth/jwt_expiry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace tavix {

std::optional<QDateTime> jwtExpiry(const QString& token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray payload = parts.at(1).toLatin1();
    if (parts.at(1).size() != payload.size())
        return std::nullopt;
    // Tokens leave out the Base64 padding, so it is put back to reach a multiple of four: 18
    // characters get "==", 19 get "=", 20 stay.
    switch (payload.size() % 4) {
        case 2:
            payload.append("==");
            break;
        case 3:
            payload.append('=');
            break;
        default:
            break;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*decoded);
    // Invalid bytes would otherwise become replacement characters and go unnoticed.
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue exp = document.object().value(QLatin1String("exp"));
    if (!exp.isDouble())
        return std::nullopt;
    const double seconds = exp.toDouble();
    // JSON has one number type here; an integer claim is a whole number that
    // fits the range of epoch milliseconds.
    if (std::floor(seconds) != seconds || std::abs(seconds) > 9.0e15 / 1000.0)
        return std::nullopt;
    // The number is whole and within 9.0e12 here, so the cast keeps its exact value; 1700000000.5
    // was turned away above.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds)).toLocalTime();
}

}  // namespace tavix
