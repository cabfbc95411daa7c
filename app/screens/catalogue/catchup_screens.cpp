// The replay sheet in the screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "core/router/router.h"
#include "core/widgets/channel_value.h"
#include "providers/catchup_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// "channel": the ChannelValue of a local live channel. The model belongs to
// the opener, so a launch still waiting when the opener goes goes with it.
const ScreenRegistration catchupProgramsSheet(
    "CatchupProgramsSheet", [](const ScreenContext& context) -> QObject* {
        const auto value = context.arguments.value(QStringLiteral("channel")).value<ChannelValue>();
        if (!value.channel)
            return nullptr;
        std::weak_ptr<Router> router = context.router;
        return makeCatchupProgramsSheetModel(
            context.container, *value.channel, AppLocalizations::resolveLanguage(QLocale().uiLanguages()),
            [router](QString address, QVariant extra) {
                if (const auto alive = router.lock())
                    alive->push(address, extra);
            },
            context.owner);
    });

// The Replay mode of the live tab.
const ScreenRegistration catchupChannelsView(
    "CatchupChannelsView", [](const ScreenContext& context) -> QObject* {
        return makeReplayChannelsModel(
            context.container, AppLocalizations::resolveLanguage(QLocale().uiLanguages()), context.owner);
    });

}  // namespace
}  // namespace tavix
