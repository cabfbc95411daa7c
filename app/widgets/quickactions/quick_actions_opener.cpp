#include "quick_actions_opener.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "catchup_sheets.h"
#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

bool isShown(const QQuickItem* item) {
    return item && item->isVisible() && item->window();
}

}  // namespace

void returnKeysAfterSheet(QQuickItem* item) {
    if (!isShown(item))
        return;
    // A closing sheet leaves the keys with the window's root or nowhere;
    // anything else (another sheet, a new page) took them on purpose.
    const QQuickItem* holder = item->window()->activeFocusItem();
    if (holder && holder != item && !holder->isAncestorOf(item))
        return;
    item->forceActiveFocus();
}

QuickActionsReplaySteps lendQuickActionsOpener(QuickActionsReplaySteps steps, QQuickItem* opener) {
    QPointer<QQuickItem> item(opener);
    auto keys = std::make_shared<QPointer<QQuickItem>>();
    steps.showSheet = [inner = steps.showSheet, item, keys](Channel channel,
                                                            std::function<void()> onChangeQuality) {
        // The row or tile that held the keys, which may be inside the opener.
        QQuickItem* holder = item && item->window() ? item->window()->activeFocusItem() : nullptr;
        *keys = holder ? holder : item.data();
        return inner(std::move(channel), std::move(onChangeQuality));
    };
    steps.showCatchup = [item, keys](Channel channel) {
        QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
        if (!engine)
            return;
        QObject* sheet = openCatchupProgramsSheet(
            engine, item,
            QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(std::move(channel))}));
        // The sheet goes right after it has closed.
        if (sheet)
            QObject::connect(sheet, &QObject::destroyed, item, [keys] { returnKeysAfterSheet(*keys); });
    };
    steps.openerShown = [item] { return isShown(item); };
    return steps;
}

}  // namespace tavix
