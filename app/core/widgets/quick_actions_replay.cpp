/*
 * Runs one visit to the quick-actions sheet as a single coroutine. It waits for the sheet, then
 * for a quality copy when the channel has several, and hands the result to showCatchup. Each
 * callback may be empty, and openerShown is asked again after each wait because the opener can
 * disappear meanwhile.
 */
#include "core/widgets/quick_actions_replay.h"

#include "base/async/spawn.h"

namespace tavix {

QCoro::Task<void> openQuickActionsForReplay(QuickActionsReplaySteps steps, Channel channel,
                                            std::optional<QString> liveCategoryId, bool offerQualityChange) {
    if (!steps.showSheet)
        co_return;
    const auto shown = [&steps] { return !steps.openerShown || steps.openerShown(); };
    std::function<void()> changeQuality;
    if (offerQualityChange && channel.qualityVariantCount() > 1 && steps.resolveQuality) {
        // The picker remembers the choice itself; the opener has nothing to do with it.
        changeQuality = [resolve = steps.resolveQuality, liveCategoryId, channel] {
            spawn(resolve(liveCategoryId, channel, true), QStringLiteral("quality change"));
        };
    }
    auto showing = steps.showSheet(channel, std::move(changeQuality));
    const std::optional<Channel> chosen = co_await showing;
    if (!chosen || !shown())
        co_return;
    // One copy, or no resolver, leaves nothing to pick, so the chosen channel goes on unchanged.
    if (chosen->qualityVariantCount() < 2 || !steps.resolveQuality) {
        if (steps.showCatchup)
            steps.showCatchup(*chosen);
        co_return;
    }
    auto resolving = steps.resolveQuality(liveCategoryId, *chosen, false);
    const std::optional<Channel> copy = co_await resolving;
    if (!copy || !shown())
        co_return;
    if (steps.showCatchup)
        steps.showCatchup(*copy);
}

}  // namespace tavix
