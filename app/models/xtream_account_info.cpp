/*
 * Reads account details from a sign-in reply whose values may arrive as numbers, texts or
 * booleans. scalarText() brings a scalar to text, parsedInteger() reads a whole number from that,
 * and unixDate() turns the number into a local date-time. Values that do not fit fall back to
 * defaults, apart from a wrongly typed "user_info" or an out-of-range date, which throw.
 */
#include "models/xtream_account_info.h"

#include <QJsonValue>
#include <cmath>
#include <stdexcept>

#include "models/json_read_error.h"

namespace tavix {

namespace {

// The text a JSON scalar would print as; whole numbers without a fraction.
std::optional<QString> scalarText(const QJsonValue& v) {
    if (v.isString()) {
        return v.toString();
    }
    if (v.isBool()) {
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Below 9.0e15 a double still holds each whole number exactly and the cast to qint64
        // cannot overflow.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15) {
            return QString::number(static_cast<qint64>(d));
        }
        // 17 significant digits are enough to recover the same double.
        return QString::number(d, 'g', 17);
    }
    return std::nullopt;
}

std::optional<qint64> parsedInteger(const QJsonValue& v) {
    const auto text = scalarText(v);
    if (!text || v.isBool()) {
        return std::nullopt;
    }
    bool ok = false;
    // The whole text must be an integer: " 5 " gives 5, but "12.5" and "" give nothing.
    const qint64 n = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<QDateTime> unixDate(const QJsonValue& v, const char* key) {
    const auto seconds = parsedInteger(v);
    // Zero and negative values mean no date, not a moment in or before 1970.
    if (!seconds || *seconds < 1) {
        return std::nullopt;
    }
    // QDateTime spans far less than qint64 seconds; a larger value is a range error.
    constexpr qint64 kMaxSeconds = 8'000'000'000'000LL;
    if (*seconds > kMaxSeconds) {
        throw std::range_error(std::string("user_info.") + key + " is out of the date range");
    }
    return QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime();
}

}  // namespace

XtreamAccountInfo XtreamAccountInfo::fromJson(const QJsonObject& reply) {
    const QJsonValue infoValue = reply.value(QLatin1String("user_info"));
    QJsonObject info;
    if (infoValue.isObject()) {
        // An absent or null "user_info" leaves info empty, so each field below takes its fallback.
        info = infoValue.toObject();
    } else if (!infoValue.isUndefined() && !infoValue.isNull()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("user_info"),
                            QStringLiteral("expected an object"));
    }

    Fields f;
    const QJsonValue status = info.value(QLatin1String("status"));
    if (status.isString() || status.isDouble() || status.isBool()) {
        // The test above admits just the three types scalarText() handles, so the optional is
        // filled. An empty text keeps "unknown".
        const QString text = *scalarText(status);
        if (!text.isEmpty()) {
            f.status = text;
        }
    }
    f.expDate = unixDate(info.value(QLatin1String("exp_date")), "exp_date");
    f.maxConnections = parsedInteger(info.value(QLatin1String("max_connections"))).value_or(0);
    f.activeCons = parsedInteger(info.value(QLatin1String("active_cons"))).value_or(0);
    const QJsonValue trial = info.value(QLatin1String("is_trial"));
    if (trial.isBool()) {
        f.isTrial = trial.toBool();
    } else if (trial.isDouble()) {
        f.isTrial = trial.toDouble() == 1.0;
    } else if (trial.isString()) {
        // Unlike the integers, this text is not trimmed: "TRUE" counts as a trial, " 1" does not.
        const QString t = trial.toString();
        f.isTrial = t == QLatin1String("1") || t.toLower() == QLatin1String("true");
    }
    f.createdAt = unixDate(info.value(QLatin1String("created_at")), "created_at");
    return XtreamAccountInfo(std::move(f));
}

}  // namespace tavix
