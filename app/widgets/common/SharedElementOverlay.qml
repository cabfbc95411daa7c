import QtQuick
import Tavix

// Flies shared elements between pages of a stack. The host calls
// `capture(page)` on the page that is about to be covered or to leave, makes
// the change, then `fly(captured, page)` with the page that came to the top:
// every tag registered on both pages sends a snapshot of the leaving element
// from where it stands to where the arriving element will rest, and the
// arriving element shows when the snapshot lands. Both elements stay hidden
// while the snapshot flies. The overlay must cover the area where the host's
// pages come to rest; it takes no input.
Item {
    id: overlay

    property int duration: 300
    // The Material "emphasised" curve: quick start, long settle.
    property var easingCurve: [0.2, 0.0, 0.0, 1.0, 1.0, 1.0]
    // Geometry and tag of the last flight at its landing, in overlay coordinates.
    property var lastLanding: null
    readonly property int flightCount: flights.length

    property var flights: []

    signal landed(string tag, rect geometry)

    enabled: false

    function sceneRectOf(item) {
        return item.mapToItem(overlay, 0, 0, item.width, item.height)
    }

    // Where `item` will be once `page` rests at its place in its parent (the
    // position a page of the host has when no transition moves it).
    function restingRectOf(item, page) {
        const inPage = item.mapToItem(page, 0, 0, item.width, item.height)
        const origin = page.parent ? overlay.mapFromItem(page.parent, 0, 0) : Qt.point(0, 0)
        return Qt.rect(origin.x + inPage.x, origin.y + inPage.y, inPage.width, inPage.height)
    }

    // The shared elements of `page` and where they stand now.
    function capture(page) {
        const captured = {}
        if (!page)
            return captured
        for (const tag of SharedElements.tagsWithin(page)) {
            const item = SharedElements.lookupWithin(tag, page)
            if (item)
                captured[tag] = { item: item, rect: sceneRectOf(item) }
        }
        return captured
    }

    // Starts one flight for each tag of `page` that `captured` holds too.
    function fly(captured, page) {
        landAll()
        if (!page)
            return
        for (const tag of SharedElements.tagsWithin(page)) {
            const from = captured[tag]
            const to = SharedElements.lookupWithin(tag, page)
            if (!from || !from.item || !to || from.item === to)
                continue
            const flight = flightComponent.createObject(overlay, {
                tag: tag,
                source: from.item,
                destination: to,
                fromRect: from.rect,
                toRect: restingRectOf(to, page)
            })
            flights = flights.concat([flight])
            flight.start()
        }
    }

    // Ends the running flights at once, at their landing places.
    function landAll() {
        for (const flight of flights.slice())
            flight.land()
    }

    function finished(flight) {
        flights = flights.filter(f => f !== flight)
        const geometry = Qt.rect(flight.x, flight.y, flight.width, flight.height)
        lastLanding = { tag: flight.tag, x: geometry.x, y: geometry.y, width: geometry.width, height: geometry.height }
        overlay.landed(flight.tag, geometry)
        flight.destroy()
    }

    Component {
        id: flightComponent

        Item {
            id: flight
            objectName: "sharedElementFlight"

            property string tag: ""
            property Item source: null
            property Item destination: null
            property rect fromRect
            property rect toRect
            property real progress: 0
            property bool done: false

            x: fromRect.x + (toRect.x - fromRect.x) * progress
            y: fromRect.y + (toRect.y - fromRect.y) * progress
            width: fromRect.width + (toRect.width - fromRect.width) * progress
            height: fromRect.height + (toRect.height - fromRect.height) * progress

            function start() {
                motion.start()
            }
            function land() {
                if (done)
                    return
                done = true
                motion.stop()
                progress = 1
                overlay.finished(flight)
            }

            // A source that goes away mid-flight (its page was destroyed)
            // leaves nothing to show: land straight away.
            onSourceChanged: if (source === null) land()

            ShaderEffectSource {
                objectName: "sharedElementSnapshot"
                anchors.fill: parent
                visible: !flight.done
                sourceItem: flight.done ? null : flight.source
                hideSource: true
                live: true
                smooth: true
            }

            // Keeps the arriving element out of sight until the snapshot lands.
            ShaderEffectSource {
                width: 0
                height: 0
                visible: false
                sourceItem: flight.done ? null : flight.destination
                hideSource: true
                live: false
            }

            NumberAnimation {
                id: motion
                target: flight
                property: "progress"
                from: 0
                to: 1
                duration: overlay.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: overlay.easingCurve
                onFinished: flight.land()
            }
        }
    }
}
