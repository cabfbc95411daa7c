import QtQuick

// Keeps the keys on their card when a row of cards is given a new list (the
// catalogue reloaded after a sync, a favourite or a watched mark changed):
// the row's view builds new cards, and the focus of the card it dropped falls
// back on the view itself, where no key moves it on. The view then hands it
// to the card of the same title, or, when that title has gone, to the card
// now at its place.
QtObject {
    id: keeper

    // The ListView of the row's cards; a delegate is the ChannelCard or holds
    // it as `card`.
    property ListView view: null
    // The card that last took the keys: its place in the row and its title.
    property Item card: null
    property int index: -1
    property string channelId: ""

    // Called by a card that took the focus. A card whose row was rebuilt
    // meanwhile (the one remembered has been dropped) got it from the view,
    // not from the keys: the keys go back to the remembered title.
    function remember(at, card) {
        const previous = keeper.card
        if (previous && previous !== card && !keeper.inRow(previous)) {
            Qt.callLater(keeper.restore)
            return
        }
        keeper.card = card
        keeper.index = at
        keeper.channelId = card && card.model ? card.model.channelId : ""
    }

    function inRow(card) {
        if (!card || !card.visible)
            return false
        for (let node = card.parent; node; node = node.parent) {
            if (node === keeper.view)
                return true
        }
        return false
    }

    function cardAt(at) {
        const delegate = keeper.view.itemAtIndex(at)
        return delegate && delegate.card !== undefined ? delegate.card : delegate
    }

    function restore() {
        const view = keeper.view
        if (!view || keeper.index < 0 || view.count === 0 || !view.activeFocus || keeper.inRow(keeper.card))
            return
        view.forceLayout()
        let target = Math.min(keeper.index, view.count - 1)
        for (let at = 0; at < view.count; ++at) {
            const card = keeper.cardAt(at)
            if (card && card.model && keeper.channelId !== "" && card.model.channelId === keeper.channelId) {
                target = at
                break
            }
        }
        view.positionViewAtIndex(target, ListView.Contain)
        const card = keeper.cardAt(target)
        keeper.card = null
        if (card)
            card.forceActiveFocus()
    }

    // The keys coming back to a row rebuilt while they were away (a title's
    // page or the player over the tab): the view hands them to the wrapper
    // of its current card, or keeps them itself, where no key acts. They go
    // to the remembered card, or its title's new card; a card the keys
    // reached themselves keeps them.
    function restoreIfStranded() {
        const view = keeper.view
        const active = view ? view.Window.activeFocusItem : null
        if (!active || !view.activeFocus || active.channel !== undefined)
            return
        if (keeper.inRow(keeper.card))
            keeper.card.forceActiveFocus()
        else
            keeper.restore()
    }

    readonly property Connections modelWatch: Connections {
        target: keeper.view
        // At once, so that the next key finds its card; and once more from
        // the event loop for a view that drops its old cards late.
        function onModelChanged() {
            keeper.restore()
            Qt.callLater(keeper.restore)
        }
        function onActiveFocusChanged() {
            if (keeper.view.activeFocus)
                Qt.callLater(keeper.restoreIfStranded)
        }
    }
}
