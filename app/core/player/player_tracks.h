#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// The plain track records of the engine-neutral player. Track ids are the
// engine's own ids as text; "auto" and "no" stand for the engine's automatic
// choice and for no track, in every list and every selection.

namespace tavix {

namespace track_id {
inline const QString kAuto = QStringLiteral("auto");
inline const QString kNo = QStringLiteral("no");
}  // namespace track_id

struct UnifiedAudioTrack {
    QString id;
    std::optional<QString> title = std::nullopt;
    std::optional<QString> language = std::nullopt;
    bool isDefault = false;

    bool operator==(const UnifiedAudioTrack&) const = default;
};

struct UnifiedSubtitleTrack {
    QString id;
    std::optional<QString> title = std::nullopt;
    std::optional<QString> language = std::nullopt;
    bool isDefault = false;
    bool external = false;

    bool operator==(const UnifiedSubtitleTrack&) const = default;
};

struct UnifiedVideoTrack {
    QString id;

    bool operator==(const UnifiedVideoTrack&) const = default;
};

struct UnifiedTracks {
    QList<UnifiedAudioTrack> audio;
    QList<UnifiedSubtitleTrack> subtitle;

    bool operator==(const UnifiedTracks&) const = default;
};

struct UnifiedActiveTrack {
    UnifiedVideoTrack video;
    UnifiedAudioTrack audio;
    UnifiedSubtitleTrack subtitle;

    bool operator==(const UnifiedActiveTrack&) const = default;
};

struct UnifiedAudioParams {
    std::optional<QString> channelLayout = std::nullopt;
    std::optional<int> channelCount = std::nullopt;
    std::optional<int> sampleRate = std::nullopt;

    bool operator==(const UnifiedAudioParams&) const = default;
};

}  // namespace tavix

Q_DECLARE_METATYPE(tavix::UnifiedTracks)
Q_DECLARE_METATYPE(tavix::UnifiedActiveTrack)
Q_DECLARE_METATYPE(tavix::UnifiedAudioParams)
Q_DECLARE_METATYPE(std::optional<int>)
