/*
 * Prepares the cards of a platform strip and tracks whether the selected platform is hidden by the
 * preferences. refresh() reads preferences and platforms through the callbacks and announces a
 * change only when the result differs from the last one. The constructor reads nothing, so no card
 * exists before the first refresh(). New preferences and a new selection both end in
 * updateSelectionHidden().
 */
#include "core/catalogue/platform_cards_model.h"

#include <QUrl>

namespace tavix {

namespace {

// Accepts only a full http or https address with a host; a relative path such as "/a.jpg" gives
// the empty text. Strict parsing rejects malformed text instead of repairing it, and an accepted
// address is returned exactly as it came.
QString webAddressOrEmpty(const std::optional<QString>& address) {
    if (!address || address->isEmpty())
        return QString();
    const QUrl url(*address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return *address;
}

}  // namespace

// Only the part before the first underscore or hyphen counts: "fr_CA" and "fr-BE" give FR, "de_DE"
// gives US.
QString platformCountryFor(const QString& language) {
    return language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower() ==
                   QLatin1String("fr")
               ? QStringLiteral("FR")
               : QStringLiteral("US");
}

PlatformPreferences effectivePlatformPreferences(const AsyncValue<PlatformPreferences>& preferences) {
    // Without a value the default preferences apply, so the cards need not wait for them.
    return preferences.valueOrNull().value_or(PlatformPreferences());
}

QVariantMap platformCardMap(const PlatformProvider& platform, const QString& imageBase) {
    return {
        {QStringLiteral("id"), platform.id},
        {QStringLiteral("name"), platform.name},
        {QStringLiteral("logoUrl"), platform.logoUrl(imageBase)},
        {QStringLiteral("backdropUrl"), webAddressOrEmpty(platform.backdropUrl)},
        {QStringLiteral("count"), platform.count},
    };
}

PlatformCardsModel::PlatformCardsModel(PlatformCardsDependencies deps, QString type, QString country,
                                       QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_type(std::move(type)), m_country(std::move(country)) {}

void PlatformCardsModel::refresh() {
    bool shown = false;
    QVariantList cards;
    // Live shows no strip and loads nothing.
    if (m_type != QLatin1String("live")) {
        m_preferences = effectivePlatformPreferences(m_deps.preferences());
        const AsyncValue<QList<PlatformProvider>> platforms = m_deps.platforms();
        // Nothing before the first list and nothing after a failure; a list
        // that reloads keeps its cards meanwhile.
        if (platforms.hasValue() && !platforms.hasError() && !platforms.value().isEmpty()) {
            // Decided by the unfiltered list, so the strip counts as shown even when the
            // preferences leave no card.
            shown = true;
            const QList<PlatformProvider> visible = applyPlatformPreferences(
                platforms.value(), m_preferences, [](const PlatformProvider& p) { return p.id; });
            for (const PlatformProvider& platform : visible)
                cards.append(platformCardMap(platform, m_deps.imageBase));
        }
    }
    if (shown != m_shown || cards != m_cards) {
        m_shown = shown;
        m_cards = cards;
        Q_EMIT changed();
    }
    // Runs even when the cards are unchanged, since the preferences just read may change the
    // answer for the selected platform.
    updateSelectionHidden();
}

void PlatformCardsModel::updateSelectionHidden() {
    // A negative id stands for no selection and is never looked up.
    const bool hidden = m_selectedId >= 0 && m_preferences.isHidden(m_selectedId);
    if (hidden == m_selectionHidden)
        return;
    m_selectionHidden = hidden;
    Q_EMIT selectionHiddenChanged();
}

void PlatformCardsModel::setSelectedId(int id) {
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    Q_EMIT selectedIdChanged();
    updateSelectionHidden();
}

}  // namespace tavix
