/*
 * Turns the backend's JSON answer into an announcement value and derives the key by which its
 * dismissal is remembered. A missing message means there is no announcement, while a field of the
 * wrong type throws; AnnouncementNotifier::fetch() reads both as none.
 */
#include "core/signin/announcement_info.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QtEndian>
#include <stdexcept>

namespace tavix {

namespace {

// A text or null member; anything else makes the whole answer unusable.
std::optional<QString> optionalText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::invalid_argument(std::string("announcement field is not text: ") + key);
    return value.toString();
}

}  // namespace

AnnouncementInfo::AnnouncementInfo(QString message, QString severity, std::optional<QString> ctaLabel,
                                   std::optional<QString> ctaUrl)
    : m_message(std::move(message)),
      m_severity(std::move(severity)),
      m_ctaLabel(std::move(ctaLabel)),
      m_ctaUrl(std::move(ctaUrl)) {}

std::optional<AnnouncementInfo> AnnouncementInfo::fromJson(const QJsonValue& json) {
    if (json.isNull() || json.isUndefined())
        return std::nullopt;
    if (!json.isObject())
        throw std::invalid_argument("announcement is not an object");
    const QJsonObject object = json.toObject();
    // All four fields are read before the message is checked, so a number in "cta_url" throws even
    // when the message is empty.
    const auto message = optionalText(object, "message");
    const auto severity = optionalText(object, "severity");
    auto label = optionalText(object, "cta_label");
    auto url = optionalText(object, "cta_url");
    if (!message || message->isEmpty())
        return std::nullopt;
    // Only an absent or null severity becomes "info"; an empty text stays empty.
    return AnnouncementInfo(*message, severity.value_or(QStringLiteral("info")), std::move(label),
                            std::move(url));
}

bool AnnouncementInfo::hasCta() const {
    return m_ctaLabel && !m_ctaLabel->isEmpty() && m_ctaUrl && !m_ctaUrl->isEmpty();
}

QString AnnouncementInfo::fingerprint() const {
    const QByteArray digest = QCryptographicHash::hash(m_message.toUtf8(), QCryptographicHash::Sha256);
    // The fixed byte order gives the same number on every machine: 00 00 00 00 00 00 01 02 reads
    // as 258.
    const quint64 hash = qFromBigEndian<quint64>(digest.constData());
    const QString null = QStringLiteral("null");
    // With severity "info" and no label or address, that hash gives "info:258:null:null".
    return m_severity + QLatin1Char(':') + QString::number(hash) + QLatin1Char(':') +
           m_ctaLabel.value_or(null) + QLatin1Char(':') + m_ctaUrl.value_or(null);
}

}  // namespace tavix
