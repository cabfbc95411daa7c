#pragma once

#include <QtQml/qqml.h>

#include "base/state/provider_handle.h"
#include "core/home/coming_soon_sheet_model.h"
#include "core/home/content_row_model.h"
#include "core/home/hero_slider_model.h"
#include "core/home/home_section_item.h"
#include "core/home/home_tab_view_model.h"
#include "core/home/my_lists_view_model.h"
#include "core/source_setup/sync_progress_model.h"
#include "core/sources/source_form_model.h"
#include "core/widgets/channel_card_model.h"
#include "core/widgets/clock_object.h"
#include "core/widgets/live_channel_tile_model.h"
#include "core/widgets/retry_countdown.h"

namespace tavix {

// Core types that view models hand to QML, registered under the Tavix module.
struct ProviderHandleForeign {
    Q_GADGET
    QML_FOREIGN(tavix::ProviderHandle)
    QML_NAMED_ELEMENT(ProviderHandle)
    QML_UNCREATABLE("Provider handles come from view models")
};

// The rules behind ChannelCard; each card makes its own.
struct ChannelCardModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::ChannelCardModel)
    QML_NAMED_ELEMENT(ChannelCardModel)
};

// The rules behind LiveChannelTile; each tile makes its own.
struct LiveChannelTileModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::LiveChannelTileModel)
    QML_NAMED_ELEMENT(LiveChannelTileModel)
};

// The rules of a row of poster cards; each row makes its own.
struct ContentRowModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::ContentRowModel)
    QML_NAMED_ELEMENT(ContentRowModel)
};

// What the sheet of an announced title shows.
struct ComingSoonSheetModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::ComingSoonSheetModel)
    QML_NAMED_ELEMENT(ComingSoonSheetModel)
};

// The home tab's view model, its sections and its hero slider.
struct HomeTabViewModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::HomeTabViewModel)
    QML_NAMED_ELEMENT(HomeTabViewModel)
    QML_UNCREATABLE("The home tab's model comes from the screen registry")
};

// The home's lists row: the lists and the picture that stands for each.
struct MyListsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::MyListsViewModel)
    QML_NAMED_ELEMENT(MyListsViewModel)
    QML_UNCREATABLE("The lists row's model comes from the screen registry")
};

struct HomeSectionItemForeign {
    Q_GADGET
    QML_FOREIGN(tavix::HomeSectionItem)
    QML_NAMED_ELEMENT(HomeSectionItem)
    QML_UNCREATABLE("Home sections come from the home tab's model")
};

struct HeroSliderModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::HeroSliderModel)
    QML_NAMED_ELEMENT(HeroSliderModel)
    QML_UNCREATABLE("The hero slider's model comes from the home tab's model")
};

// The clock a view's timers run on; the root (or a test) hands one out.
struct ClockObjectForeign {
    Q_GADGET
    QML_FOREIGN(tavix::ClockObject)
    QML_NAMED_ELEMENT(ClockObject)
    QML_UNCREATABLE("Clocks come from the root state")
};

// The automatic-retry countdown a view model shows in its error view.
struct RetryCountdownForeign {
    Q_GADGET
    QML_FOREIGN(tavix::RetryCountdown)
    QML_NAMED_ELEMENT(RetryCountdown)
    QML_UNCREATABLE("Countdowns come from view models")
};

// The state of the wizard's source form; the wizard hands its own, a form
// used alone makes one.
struct SourceFormModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::SourceFormModel)
    QML_NAMED_ELEMENT(SourceFormModel)
};

// The step, label and count ratio of a source's backend sync; each progress
// view makes its own.
struct SyncProgressModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::SyncProgressModel)
    QML_NAMED_ELEMENT(SyncProgressModel)
};

}  // namespace tavix
