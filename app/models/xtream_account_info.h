#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// The provider account behind an Xtream source, read from the "user_info"
// object of the panel's sign-in reply.
class XtreamAccountInfo {
public:
    struct Fields {
        QString status = QStringLiteral("unknown");
        std::optional<QDateTime> expDate{};
        qint64 maxConnections = 0;
        qint64 activeCons = 0;
        bool isTrial = false;
        std::optional<QDateTime> createdAt{};
    };

    explicit XtreamAccountInfo(Fields fields) : m_f(std::move(fields)) {}

    // Takes the whole sign-in reply. Throws JsonReadError (type) when "user_info"
    // is present but no object, std::range_error when a date is an integer no
    // date-time can hold; every other odd value reads as its fallback.
    static XtreamAccountInfo fromJson(const QJsonObject& reply);

    const QString& status() const { return m_f.status; }
    const std::optional<QDateTime>& expDate() const { return m_f.expDate; }
    qint64 maxConnections() const { return m_f.maxConnections; }
    qint64 activeCons() const { return m_f.activeCons; }
    bool isTrial() const { return m_f.isTrial; }
    const std::optional<QDateTime>& createdAt() const { return m_f.createdAt; }

    bool isActive() const { return m_f.status.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0; }

private:
    Fields m_f;
};

}  // namespace tavix
