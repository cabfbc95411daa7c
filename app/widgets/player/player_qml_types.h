#pragma once

#include <QtQml/qqml.h>
#include <QObject>

#include "core/player/video_fit.h"

namespace tavix {

// VideoFit.Contain etc. in QML, with the values of VideoFit::Mode. Players
// themselves reach QML as plain objects (their properties and signals): a typed
// property would reject a player made by another binary's copy of the core, as
// in the e2e tests.
class VideoFitValues : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VideoFit)
    QML_UNCREATABLE("VideoFit only holds the fit values")
public:
    enum Mode {
        Contain = VideoFit::Contain,
        Cover = VideoFit::Cover,
        FitHeight = VideoFit::FitHeight,
        FitWidth = VideoFit::FitWidth,
    };
    Q_ENUM(Mode)
};

}  // namespace tavix
