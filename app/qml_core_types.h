#pragma once

#include <QtQml/qqml.h>

#include "providers/container/provider_handle.h"

namespace tavix {

// Core types that view models hand to QML, registered under the Tavix module.
struct ProviderHandleForeign {
    Q_GADGET
    QML_FOREIGN(tavix::ProviderHandle)
    QML_NAMED_ELEMENT(ProviderHandle)
    QML_UNCREATABLE("Provider handles come from view models")
};

}  // namespace tavix
