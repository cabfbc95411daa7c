#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/opensubtitles/open_subtitles_account.h"
#include "core/opensubtitles/open_subtitles_client.h"
#include "core/opensubtitles/open_subtitles_storage.h"
#include "core/opensubtitles/stored_subtitle_files.h"
#include "core/opensubtitles/subtitle_search_sheet_model.h"

namespace tavix {

// The subtitle service's token, user name and anonymous quota; one for the run.
extern const ValueProvider<std::shared_ptr<OpenSubtitlesStorage>> openSubtitlesStorageProvider;
// The service's client (address and key from the settings); disposed with the container.
extern const ValueProvider<std::shared_ptr<OpenSubtitlesClient>> openSubtitlesClientProvider;
// The account state; its restore starts when it is first read.
extern const NotifierProvider<OpenSubtitlesNotifier> openSubtitlesProvider;
// Downloaded subtitle files, under the app's data folder.
extern const ValueProvider<std::shared_ptr<OpenSubtitlesSubStorage>> openSubtitlesSubStorageProvider;

// A subtitle search sheet for `request` wired to this container's services;
// the caller owns it.
SubtitleSearchSheetModel* createSubtitleSearchSheet(ProviderContainer& container,
                                                    SubtitleSearchRequest request,
                                                    SubtitleSearchSheetModel::OnLoaded onLoaded);

}  // namespace tavix
