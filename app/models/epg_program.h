#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// One programme of a live channel's guide. Immutable.
class EpgProgram {
public:
    struct Fields {
        QString id{};
        QString tvgId{};
        QString title{};
        std::optional<QString> description{};
        QDateTime startTime{};
        QDateTime endTime{};
        std::optional<QString> category{};
        std::optional<QString> iconUrl{};
        QString sourceId{};
        QDateTime createdAt{};
    };

    explicit EpgProgram(Fields fields) : m_f(std::move(fields)) {}

    // Throws JsonReadError; `path` prefixes the key names in its message.
    static EpgProgram fromJson(const QJsonObject& json, const QString& path = QString());

    const QString& id() const { return m_f.id; }
    const QString& tvgId() const { return m_f.tvgId; }
    const QString& title() const { return m_f.title; }
    const std::optional<QString>& description() const { return m_f.description; }
    const QDateTime& startTime() const { return m_f.startTime; }
    const QDateTime& endTime() const { return m_f.endTime; }
    const std::optional<QString>& category() const { return m_f.category; }
    const std::optional<QString>& iconUrl() const { return m_f.iconUrl; }
    const QString& sourceId() const { return m_f.sourceId; }
    const QDateTime& createdAt() const { return m_f.createdAt; }

    // The same programme ending at `endTime`; every other field is kept.
    EpgProgram withEndTime(const QDateTime& endTime) const;

private:
    Fields m_f;
};

}  // namespace tavix
