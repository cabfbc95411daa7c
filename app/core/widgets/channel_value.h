#pragma once

#include <QMetaType>
#include <memory>

#include "models/channel.h"

namespace tavix {

// A Channel inside a QVariant, so that list models and view models can hand
// records to QML views (the card) without copying them apart.
struct ChannelValue {
    std::shared_ptr<const Channel> channel;

    bool operator==(const ChannelValue& other) const { return channel == other.channel; }
};

}  // namespace tavix

Q_DECLARE_METATYPE(tavix::ChannelValue)
