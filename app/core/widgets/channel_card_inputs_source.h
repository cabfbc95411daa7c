#pragma once

#include <QObject>

#include "core/widgets/channel_card_facts.h"
#include "models/channel.h"

namespace tavix {

// Where a poster card reads the state its item has elsewhere in the app
// (history entries, the source label, the favourite heart), so that a screen
// hands the card its item alone. `changed` fires when any of that state
// changed; each card then checks whether its own drawing did.
class ChannelCardInputsSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Writes the item's history entries, source flag and name and favourite
    // into `inputs`; what the card's own screen gives stays as it is.
    virtual void fill(const Channel& channel, ChannelCardInputs& inputs) const = 0;

Q_SIGNALS:
    void changed();
};

}  // namespace tavix
