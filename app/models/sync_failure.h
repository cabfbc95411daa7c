#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tavix {

// A classified sync error, thrown like any error. Kind is "provider", "server"
// or "network"; the message is short English; the detail is technical.
class SyncFailure : public std::exception {
public:
    SyncFailure(QString kind, QString message, std::optional<int> status = std::nullopt,
                std::optional<QString> detail = std::nullopt);

    static SyncFailure provider(const QString& message) {
        return SyncFailure(QStringLiteral("provider"), message);
    }

    const QString& kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const std::optional<int>& status() const { return m_status; }
    const std::optional<QString>& detail() const { return m_detail; }

    // "SyncFailure(kind, HTTP s): message — detail", redacted: details can hold
    // provider addresses with credentials.
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

    bool operator==(const SyncFailure& other) const {
        return m_kind == other.m_kind && m_message == other.m_message && m_status == other.m_status &&
               m_detail == other.m_detail;
    }

private:
    QString m_kind;
    QString m_message;
    std::optional<int> m_status;
    std::optional<QString> m_detail;
    QByteArray m_what;
};

}  // namespace tavix
