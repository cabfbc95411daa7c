/*
 * Keeps the state behind one poster card and turns it into drawn facts and user requests. Setters
 * store a value, signal the change and, where the drawing depends on it, recompute the facts from
 * the channel, the inputs and the current time. An inputs source may overlay its own values during
 * that step, and a repeating timer refreshes live cards. Keys and clicks end in signals, with
 * activation keys on the TV layout passing through a hold tracker first.
 */
#include "core/widgets/channel_card_model.h"

#include <QJsonObject>
#include <exception>

#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

// An invalid, null or empty value, or one that is no map, gives nothing, which lets the facts fall
// back to the other history entry. A key missing from a filled map reads as 0 or false.
std::optional<CardHistoryEntry> historyFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    return CardHistoryEntry{map.value(QStringLiteral("progressSeconds")).toDouble(),
                            map.value(QStringLiteral("durationSeconds")).toDouble(),
                            map.value(QStringLiteral("isCompleted")).toBool()};
}

// Follows the same rules as historyFrom. A record without a state gets an empty one, so it does
// not show as downloading.
std::optional<CardDownload> downloadFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    return CardDownload{map.value(QStringLiteral("state")).toString(),
                        map.value(QStringLiteral("downloadedBytes")).toLongLong(),
                        map.value(QStringLiteral("totalBytes")).toLongLong()};
}

// An empty id stands for no guide or nothing on air, so syncClockTimer can compare ids without
// handling those cases.
QString currentProgramId(const Channel& channel) {
    if (!channel.epg() || !channel.epg()->currentProgram())
        return QString();
    return channel.epg()->currentProgram()->id();
}

}  // namespace

// The hold tracker reports back through two callbacks, one emitting tapped and one asking for the
// quick actions. It starts on the system clock, and setClock replaces that.
ChannelCardModel::ChannelCardModel(QObject* parent)
    : QObject(parent),
      m_hold(
          systemClock(), [this] { Q_EMIT tapped(); }, [this] { openQuickActions(); }) {
    m_inputs.now = currentClock()->now();
}

ChannelCardModel::~ChannelCardModel() = default;

std::shared_ptr<Clock> ChannelCardModel::currentClock() const {
    // The set clock counts while both it and the object it came from are present. Otherwise time
    // comes from the system clock.
    return m_clock && m_clockObject ? m_clock : systemClock();
}

void ChannelCardModel::setChannel(const QVariant& value) {
    // The raw value is kept even when no channel can be read from it.
    m_channelValue = value;
    std::optional<Channel> channel;
    // Accepts either a wrapped channel, which is copied without parsing, or a map read as JSON.
    // Anything else, including a wrapper with no channel in it, empties the card.
    if (value.metaType() == QMetaType::fromType<ChannelValue>()) {
        const ChannelValue held = value.value<ChannelValue>();
        if (held.channel)
            channel = *held.channel;
    } else if (value.isValid() && !value.isNull()) {
        const QVariantMap map = value.toMap();
        if (!map.isEmpty()) {
            try {
                channel = Channel::fromJson(QJsonObject::fromVariantMap(map));
            } catch (const std::exception&) {
                // A malformed record shows as an empty card.
            }
        }
    }
    m_channel = std::move(channel);
    Q_EMIT channelChanged();
    // Must follow the assignment of m_channel, since the timer rule reads it.
    syncClockTimer(false);
    recompute();
}

void ChannelCardModel::setChannel(const Channel& channel) {
    // Wraps the channel so that both overloads share one path.
    setChannel(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
}

void ChannelCardModel::setLanguage(const QString& language) {
    if (m_inputs.language == language)
        return;
    m_inputs.language = language;
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setTvLayout(bool tvLayout) {
    if (m_tvLayout == tvLayout)
        return;
    m_tvLayout = tvLayout;
    // A hold started on the TV layout has no meaning off it.
    m_hold.reset();
    // The facts do not depend on the layout, so they are not recomputed.
    Q_EMIT inputsChanged();
}

void ChannelCardModel::setHistoryEntry(const QVariant& entry) {
    m_historyEntry = entry;
    // There is no check for an equal value here, so every call recomputes the facts.
    m_inputs.historyById = historyFrom(entry);
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setTmdbHistoryEntry(const QVariant& entry) {
    m_tmdbHistoryEntry = entry;
    m_inputs.historyByTmdb = historyFrom(entry);
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setHasMultipleSources(bool value) {
    if (m_inputs.hasMultipleSources == value)
        return;
    m_inputs.hasMultipleSources = value;
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setSourceName(const QString& name) {
    // An empty name is stored as no name before comparing, so clearing a name twice signals once.
    std::optional<QString> next = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    if (m_inputs.sourceName == next)
        return;
    m_inputs.sourceName = std::move(next);
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setIsFavorite(bool value) {
    if (m_inputs.isFavorite == value)
        return;
    m_inputs.isFavorite = value;
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setDownload(const QVariant& download) {
    m_download = download;
    m_inputs.download = downloadFrom(download);
    Q_EMIT inputsChanged();
    recompute();
}

void ChannelCardModel::setIsRowEnd(bool value) {
    if (m_isRowEnd == value)
        return;
    // This flag and the two move flags below just steer handleKey, so the facts stay as they are.
    m_isRowEnd = value;
    Q_EMIT inputsChanged();
}

void ChannelCardModel::setHasMoveLeft(bool value) {
    if (m_hasMoveLeft == value)
        return;
    m_hasMoveLeft = value;
    Q_EMIT inputsChanged();
}

void ChannelCardModel::setHasMoveUp(bool value) {
    if (m_hasMoveUp == value)
        return;
    m_hasMoveUp = value;
    Q_EMIT inputsChanged();
}

void ChannelCardModel::setClock(QObject* clock) {
    if (m_clockObject == clock)
        return;
    m_clockObject = clock;
    m_clock = ClockObject::clockOf(clock);
    // A press begun on the old clock is dropped before the tracker gets the new one. Both clock
    // members are already set, as currentClock reads them.
    m_hold.reset();
    m_hold.setClock(currentClock());
    Q_EMIT clockChanged();
    // A running timer was made by the old clock, so it is restarted even if the item and programme
    // are the same.
    syncClockTimer(true);
    recompute();
}

void ChannelCardModel::setInputsSource(QObject* source) {
    // An object of another type becomes null here and removes the source, just as passing null
    // does.
    auto* next = qobject_cast<ChannelCardInputsSource*>(source);
    if (next == m_inputsSource)
        return;
    // Without this the old source would go on triggering updates of this card.
    if (m_inputsSource)
        disconnect(m_inputsSource, nullptr, this, nullptr);
    m_inputsSource = next;
    if (m_inputsSource)
        connect(m_inputsSource, &ChannelCardInputsSource::changed, this,
                &ChannelCardModel::inputsSourceChangedState);
    Q_EMIT inputsSourceChanged();
    recompute();
}

ChannelCardFacts ChannelCardModel::factsNow() {
    // Refreshed on each computation, so progress and the "new" mark follow the clock.
    m_inputs.now = currentClock()->now();
    if (!m_channel)
        return ChannelCardFacts();
    if (!m_inputsSource)
        return ChannelCardFacts::of(*m_channel, m_inputs);
    // The source writes into a copy, so the values given through the setters survive and apply
    // again once the source is removed.
    ChannelCardInputs inputs = m_inputs;
    m_inputsSource->fill(*m_channel, inputs);
    return ChannelCardFacts::of(*m_channel, inputs);
}

void ChannelCardModel::recompute() {
    m_facts = factsNow();
    // Signals even when the facts came out equal, unlike inputsSourceChangedState.
    Q_EMIT factsChanged();
}

void ChannelCardModel::inputsSourceChangedState() {
    // One change in the source can reach many cards, so a card whose facts are equal stays silent
    // and is not redrawn.
    ChannelCardFacts next = factsNow();
    if (next == m_facts)
        return;
    m_facts = std::move(next);
    Q_EMIT factsChanged();
}

void ChannelCardModel::syncClockTimer(bool restart) {
    const QString channelId = m_channel ? m_channel->id() : QString();
    const QString programId = m_channel ? currentProgramId(*m_channel) : QString();
    // The rule runs when the item or its programme on air changes (or the
    // clock does); any other rebuild leaves the timer as it is.
    const bool changed = channelId != m_timerChannelId || programId != m_timerProgramId;
    // Stored before the early returns, so the next call compares with the latest item.
    m_timerChannelId = channelId;
    m_timerProgramId = programId;
    if (!changed && !restart)
        return;
    if (!m_channel || !cardNeedsClockTimer(*m_channel)) {
        m_clockTimer.cancel();
        return;
    }
    // A new programme on the same live card keeps the running timer and its rhythm.
    if (m_clockTimer.isActive() && !restart)
        return;
    // Each tick only recomputes the facts with a new time; it does not run this rule again.
    m_clockTimer = currentClock()->every(std::chrono::seconds(30), [this] { recompute(); });
}

bool ChannelCardModel::isActivationKey(int key, int modifiers) {
    // A key with the keypad modifier is refused whichever key it is. Other modifiers make no
    // difference.
    if (modifiers & Qt::KeypadModifier)
        return false;
    return key == Qt::Key_Return || key == Qt::Key_Select;
}

// Returns true when the card has used the key. Auto-repeats do not count as key-downs, so holding
// Up or Left asks for one move, and the repeats are returned as unused.
bool ChannelCardModel::handleKey(int key, int modifiers, bool pressed, bool autoRepeat) {
    const bool keyDown = pressed && !autoRepeat;
    if (keyDown && key == Qt::Key_Up && m_hasMoveUp) {
        Q_EMIT moveUpRequested();
        return true;
    }
    if (keyDown && key == Qt::Key_Left && m_hasMoveLeft) {
        Q_EMIT moveLeftRequested();
        return true;
    }
    // At the end of a row the press is used up without a signal, so it goes no further.
    if (keyDown && key == Qt::Key_Right && m_isRowEnd)
        return true;
    if (m_tvLayout && isActivationKey(key, modifiers)) {
        // The release half of an auto-repeat is no real key-up: the key is
        // still held.
        if (autoRepeat)
            return true;
        if (pressed)
            m_hold.press(key);
        else
            m_hold.release(key);
        return true;
    }
    if (!keyDown)
        return false;
    // Works in both layouts, and reports the key as unused when the card has no quick actions to
    // open.
    if (key == Qt::Key_Menu)
        return openQuickActions();
    return false;
}

bool ChannelCardModel::secondaryClick() {
    if (m_tvLayout)
        return false;
    return openQuickActions();
}

void ChannelCardModel::cancelHold() {
    m_hold.reset();
}

bool ChannelCardModel::openQuickActions() {
    // An empty card or a coming-soon item has no quick actions. The result tells key and click
    // handlers whether the input was used; the hold callback ignores it.
    if (!m_channel || m_channel->isComingSoon())
        return false;
    Q_EMIT quickActionsRequested();
    return true;
}

}  // namespace tavix
