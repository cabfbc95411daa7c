/*
 * Holds the subtitle style on show and carries each accepted choice to storage and the engine. The
 * choose methods check a value against the chip tables and copy the current style with that one
 * field changed; choose() then starts update(), which shows, saves and applies the copy. Loading
 * runs beside this, and m_touched decides between the two: once a choice has been made, the loaded
 * style is dropped.
 */
#include "core/player/subtitle_customization.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "base/async/spawn.h"

namespace tavix {

namespace {

struct SubtitleSizeChip {
    const char* key;
    double scale;
};

constexpr SubtitleSizeChip kChipSizes[] = {{"50%", 0.5},  {"75%", 0.75},  {"100%", 1.0}, {"125%", 1.25},
                                           {"150%", 1.5}, {"175%", 1.75}, {"200%", 2.0}};

// The names in these lists are the ones SubtitleStyle compares against. A name added only here
// would be accepted and stored, but drawn with a fallback, such as white for an unknown text
// colour.
const QStringList kChipTextColors{"white", "yellow", "green", "cyan", "magenta", "black"};
const QStringList kChipBackgrounds{"none", "light", "strong", "solid"};
const QStringList kChipEdgeTypes{"none", "outline", "shadow"};
const QStringList kChipFontFamilies{"default", "sans-serif", "serif", "monospace"};

}  // namespace

SubtitleCustomization::SubtitleCustomization(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {}

void SubtitleCustomization::start() {
    if (m_started)
        return;
    m_started = true;
    spawn(loadStored(), QStringLiteral("subtitle style load"));
}

QCoro::Task<void> SubtitleCustomization::loadStored() {
    // The object may be destroyed while the load is pending. The pointer then reads null after the
    // wait, and no member is touched.
    QPointer<SubtitleCustomization> self(this);
    std::optional<QString> stored;
    try {
        auto loading = m_deps.load();
        stored = co_await loading;
    } catch (...) {
        // Unreadable: the default style stays shown.
    }
    // A choice made meanwhile is newer than what was stored.
    if (!self || m_touched)
        co_return;
    m_style = SubtitleStyle::decode(stored);
    Q_EMIT styleChanged();
}

QStringList SubtitleCustomization::sizeKeys() {
    QStringList keys;
    for (const SubtitleSizeChip& chip : kChipSizes)
        keys << QString::fromLatin1(chip.key);
    return keys;
}

QString SubtitleCustomization::sizeKey() const {
    for (const SubtitleSizeChip& chip : kChipSizes) {
        // A stored scale need not be one of the chips: 1.2504 still marks "125%", while 1.3
        // matches none and falls through to "100%", with m_style.scale left at 1.3.
        if (std::abs(chip.scale - m_style.scale) < 0.001)
            return QString::fromLatin1(chip.key);
    }
    return QStringLiteral("100%");
}

double SubtitleCustomization::previewFontSize() const {
    // The 50% chip gives 9 and is raised to 10; 200% gives 36. The cap of 40 is met only by a
    // stored scale above about 2.22.
    return std::clamp(m_style.scale * 18.0, 10.0, 40.0);
}

void SubtitleCustomization::chooseSize(const QString& key) {
    for (const SubtitleSizeChip& chip : kChipSizes) {
        if (key == QLatin1String(chip.key))
            choose(m_style.copyWith({.scale = chip.scale}));
    }
}

void SubtitleCustomization::chooseTextColor(const QString& name) {
    if (kChipTextColors.contains(name))
        choose(m_style.copyWith({.textColor = name}));
}

void SubtitleCustomization::chooseBackground(const QString& name) {
    if (kChipBackgrounds.contains(name))
        choose(m_style.copyWith({.background = name}));
}

void SubtitleCustomization::chooseEdgeType(const QString& name) {
    if (kChipEdgeTypes.contains(name))
        choose(m_style.copyWith({.edgeType = name}));
}

void SubtitleCustomization::chooseFontFamily(const QString& name) {
    if (kChipFontFamilies.contains(name))
        choose(m_style.copyWith({.fontFamily = name}));
}

void SubtitleCustomization::reset() {
    choose(SubtitleStyle());
}

void SubtitleCustomization::choose(const SubtitleStyle& style) {
    spawn(update(style), QStringLiteral("subtitle style update"));
}

QCoro::Task<void> SubtitleCustomization::update(SubtitleStyle style) {
    // Set before the first wait, so a load that finishes later cannot overwrite this choice.
    m_touched = true;
    m_style = style;
    Q_EMIT styleChanged();
    // Saved before it is applied: a style the engine refuses is still the
    // one the next stream starts with.
    const Dependencies deps = m_deps;
    // From here on only the copied functions and the style parameter are used, so saving and
    // applying do not depend on this object still existing. A failed save does not stop the apply.
    try {
        auto saving = deps.save(style.encode());
        co_await saving;
    } catch (...) {
    }
    try {
        auto applying = deps.apply(style);
        co_await applying;
    } catch (...) {
    }
}

}  // namespace tavix
