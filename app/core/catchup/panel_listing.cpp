/*
 * Reads a panel's archive answer into past programmes. read() walks the entries, takes both
 * timestamps through parseUnixSeconds() and the texts through decodeBase64(), and keeps those
 * inside the window. No result means the answer was unreadable, while an empty list means it held
 * nothing usable.
 */
#include "core/catchup/panel_listing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QVariant>
#include <cmath>

namespace tavix {

namespace {

std::optional<qint64> listingSeconds(const QJsonValue& value) {
    if (value.isString()) {
        bool ok = false;
        // The whole text must be an integer: " 1700000000 " is read, "1700000000.5" is not.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    // Qt keeps integral JSON numbers as 64-bit integers; toVariant tells them
    // from reals.
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong || number.typeId() == QMetaType::Int)
        return number.toLongLong();
    const double real = value.toDouble();
    // Checked before the cast, because converting a double that does not fit in 64 bits is
    // undefined behaviour. 1700000000.9 passes and is cut to 1700000000.
    if (!std::isfinite(real) || std::abs(real) > double(PanelListing::kLatestSecond))
        return std::nullopt;
    return static_cast<qint64>(std::trunc(real));
}

std::optional<QString> listingText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return std::nullopt;
}

}  // namespace

std::optional<QDateTime> PanelListing::parseUnixSeconds(const QJsonValue& value) {
    const std::optional<qint64> seconds = listingSeconds(value);
    // Integers and texts arrive here without an upper bound. This limit also keeps the
    // multiplication by 1000 below from overflowing.
    if (!seconds || *seconds <= 0 || *seconds > kLatestSecond)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*seconds * 1000);
}

std::optional<QString> PanelListing::decodeBase64(const QJsonValue& value) {
    const std::optional<QString> text = listingText(value);
    if (!text || text->isEmpty())
        return std::nullopt;
    // Characters outside Latin-1 cannot be base64; toLatin1 would turn them
    // into "?" and hide that.
    for (const QChar c : *text) {
        // The limit is ASCII, so a title with "é" (0xe9) is already taken as plain text.
        if (c.unicode() > 0x7f)
            return text;
    }
    // By default Qt skips invalid characters, which would turn a plain title with spaces into
    // garbage; aborting makes it fail and come back unchanged.
    const auto decoded =
        QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return text;
    // Second test for plain words that happen to be valid base64: "News" decodes to the bytes 35
    // EC 2C, which are not UTF-8, so "News" is returned. Stateless makes a sequence cut off at the
    // end count as an error instead of being held for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString result = utf8.decode(decoded.decoded);
    // Meaningful only after the line above, as the conversion to QString is what runs the decoder.
    if (utf8.hasError())
        return text;
    return result;
}

std::optional<std::vector<PastProgramme>> PanelListing::read(const QByteArray& body,
                                                             const QDateTime& windowStart,
                                                             const QDateTime& now) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue listings = document.object().value(QLatin1String("epg_listings"));
    if (!listings.isArray())
        return std::nullopt;
    std::vector<PastProgramme> programmes;
    for (const QJsonValue& element : listings.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const auto start = parseUnixSeconds(entry.value(QLatin1String("start_timestamp")));
        const auto stop = parseUnixSeconds(entry.value(QLatin1String("stop_timestamp")));
        if (!start || !stop || *stop >= now || *start < windowStart)
            continue;
        const QJsonValue id = entry.value(QLatin1String("id"));
        PastProgramme programme;
        // An id that is an object or a list has no text either and falls back to the start time:
        // second 1700000000 gives "sdt-1700000000000".
        if (const auto idText = (id.isUndefined() || id.isNull()) ? std::nullopt : listingText(id))
            programme.id = *idText;
        else
            programme.id = QStringLiteral("sdt-") + QString::number(start->toMSecsSinceEpoch());
        // A missing title becomes an empty string, whereas a missing description stays absent.
        programme.title = decodeBase64(entry.value(QLatin1String("title"))).value_or(QString());
        programme.description = decodeBase64(entry.value(QLatin1String("description")));
        programme.start = *start;
        programme.end = *stop;
        programmes.push_back(std::move(programme));
    }
    return programmes;
}

}  // namespace tavix
