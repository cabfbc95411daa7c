/*
 * Builds the subtitle objects in layers: the storage over the preference and secure stores, the
 * client over the settings and that storage, and the account notifier over the client. A separate
 * store keeps the subtitle files. The sheet factory joins the notifier and the file store to one
 * search request and sends download failures to the snack bar.
 */
#include "providers/open_subtitles_providers.h"

#include "providers/core_providers.h"
#include "providers/shell_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<OpenSubtitlesStorage>> openSubtitlesStorageProvider(
    "openSubtitlesStorageProvider", [](Ref& ref) {
        // The stores and the clock are watched, so replacing one builds a new storage and, through
        // the client's own watch, a new client.
        return std::make_shared<OpenSubtitlesStorage>(
            ref.watch(preferenceStoreProvider), ref.watch(secureStoreProvider), ref.watch(clockProvider));
    });

const ValueProvider<std::shared_ptr<OpenSubtitlesClient>> openSubtitlesClientProvider(
    "openSubtitlesClientProvider", [](Ref& ref) {
        const AppConfig& config = ref.watch(appConfigProvider);
        auto client = std::make_shared<OpenSubtitlesClient>(
            OpenSubtitlesClient::Settings{
                .baseUrl = config.subtitlesUrl,
                .apiKey = config.subtitlesApiKey,
                .clock = ref.watch(clockProvider),
            },
            ref.watch(openSubtitlesStorageProvider));
        // The callback shares ownership, so the client still exists when it is disposed, and it is
        // disposed even if others hold a reference to it.
        ref.onDispose([client] { client->dispose(); });
        return client;
    });

const NotifierProvider<OpenSubtitlesNotifier> openSubtitlesProvider("openSubtitlesProvider", [](Ref& ref) {
    // The client is read, not watched: a rebuilt client does not by itself replace the notifier
    // and the account state in it.
    auto notifier = std::make_unique<OpenSubtitlesNotifier>(ref.read(openSubtitlesClientProvider));
    notifier->start();
    return notifier;
});

const ValueProvider<std::shared_ptr<OpenSubtitlesSubStorage>> openSubtitlesSubStorageProvider(
    "openSubtitlesSubStorageProvider", [](Ref& ref) {
        return std::make_shared<OpenSubtitlesSubStorage>(ref.watch(appConfigProvider).dataDir,
                                                         ref.watch(preferenceStoreProvider),
                                                         ref.watch(clockProvider));
    });

SubtitleSearchSheetModel* createSubtitleSearchSheet(ProviderContainer& container,
                                                    SubtitleSearchRequest request,
                                                    SubtitleSearchSheetModel::OnLoaded onLoaded) {
    // The sheet gets the notifier by address, so the container that owns the notifier has to
    // outlive the sheet.
    auto* sheet =
        new SubtitleSearchSheetModel(std::move(request), &container.notifier(openSubtitlesProvider),
                                     container.read(openSubtitlesSubStorageProvider), std::move(onLoaded));
    const std::shared_ptr<SnackBarService> snackBar = container.read(snackBarServiceProvider);
    // The snack bar is the context object, so the connection ends when either side is destroyed;
    // the captured pointer keeps the service alive as long as the connection exists.
    QObject::connect(sheet, &SubtitleSearchSheetModel::downloadFailed, snackBar.get(),
                     [snackBar](const QString& text) {
                         SnackBarMessage message;
                         message.text = text;
                         message.duration = std::chrono::seconds(5);
                         snackBar->show(std::move(message));
                     });
    return sheet;
}

}  // namespace tavix
