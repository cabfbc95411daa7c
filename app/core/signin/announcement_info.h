#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace tavix {

// The one announcement the backend publishes (maintenance, warning, news).
class AnnouncementInfo {
public:
    AnnouncementInfo(QString message, QString severity, std::optional<QString> ctaLabel,
                     std::optional<QString> ctaUrl);

    // None for a null body or an absent or empty "message"; throws when a
    // field is neither text nor null, or the body is not an object.
    static std::optional<AnnouncementInfo> fromJson(const QJsonValue& json);

    const QString& message() const { return m_message; }
    const QString& severity() const { return m_severity; }
    const std::optional<QString>& ctaLabel() const { return m_ctaLabel; }
    const std::optional<QString>& ctaUrl() const { return m_ctaUrl; }
    bool hasCta() const;

    // The dismissal key: severity, a hash of the message that is the same in
    // every run (the first 8 bytes of its SHA-256, as a decimal number), the
    // label and the address, joined by ":" ("null" for an absent one).
    QString fingerprint() const;

    bool operator==(const AnnouncementInfo& other) const = default;

private:
    QString m_message;
    QString m_severity;
    std::optional<QString> m_ctaLabel;
    std::optional<QString> m_ctaUrl;
};

}  // namespace tavix
