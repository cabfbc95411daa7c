#pragma once

#include <QObject>
#include <QString>

#include "models/source.h"

namespace tavix {

class BootSyncGateModel;
class ProviderContainer;
class SourceSetupScreenModel;

// The add-source page's model, wired to the container's holders and
// services; parented to `parent`. The container must outlive it.
SourceSetupScreenModel* makeSourceSetupScreenModel(ProviderContainer& container, QObject* parent);

// The boot-sync gate's model over bootSyncStateProvider; parented to `parent`.
BootSyncGateModel* makeBootSyncGateModel(ProviderContainer& container, QObject* parent);

// Starts the first sync of a created source; it runs on after the page closes.
void startFirstSync(ProviderContainer& container, const Source& source);

// The holders a new or linked source recomputes besides the source lists, in order.
QStringList catalogueHoldersAfterSourceAdded();

// The display language the root chose from the platform's languages.
QString displayLanguage();

}  // namespace tavix
