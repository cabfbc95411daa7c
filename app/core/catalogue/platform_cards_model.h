#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "base/state/async_value.h"
#include "core/catalogue/platform_preferences.h"
#include "core/catalogue/platform_provider.h"

namespace tavix {

// What the platform strip of a films or series tab reads.
struct PlatformCardsDependencies {
    // The de-duplicated platform list of (type, country).
    std::function<AsyncValue<QList<PlatformProvider>>()> platforms;
    std::function<AsyncValue<PlatformPreferences>()> preferences;
    // The TMDB image service address the logos hang under.
    QString imageBase;
};

// The country whose platform list the cards show: "FR" for the French
// display language, else "US".
QString platformCountryFor(const QString& language);

// The preferences the cards follow: the current value, else the last one
// while reloading or after a failure, else the default.
PlatformPreferences effectivePlatformPreferences(const AsyncValue<PlatformPreferences>& preferences);

// One platform as the cards and the sheet show it: id, name, logoUrl,
// backdropUrl (http or https only, else empty) and count.
QVariantMap platformCardMap(const PlatformProvider& platform, const QString& imageBase);

// The platform strip: nothing for live, while the list loads, when it failed
// or is empty; else the visible platforms in the user's order (the manage
// card follows them in the view).
class PlatformCardsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString country READ country CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // One map per visible platform (see platformCardMap).
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    // The id the host's filter holds; -1 for none.
    Q_PROPERTY(int selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    // The selected platform is hidden: the host drops it as its filter.
    Q_PROPERTY(bool selectionHidden READ selectionHidden NOTIFY selectionHiddenChanged)
public:
    PlatformCardsModel(PlatformCardsDependencies deps, QString type, QString country,
                       QObject* parent = nullptr);

    // Reads the holders again (the wiring calls it on every change).
    Q_INVOKABLE void refresh();

    QString type() const { return m_type; }
    QString country() const { return m_country; }
    bool shown() const { return m_shown; }
    QVariantList cards() const { return m_cards; }
    int selectedId() const { return m_selectedId; }
    void setSelectedId(int id);
    bool selectionHidden() const { return m_selectionHidden; }

    // What a tap on the card of `id` selects: -1 when it is the selected one.
    Q_INVOKABLE int selectionAfterTap(int id) const { return id == m_selectedId ? -1 : id; }

Q_SIGNALS:
    void changed();
    void selectedIdChanged();
    void selectionHiddenChanged();

private:
    void updateSelectionHidden();

    PlatformCardsDependencies m_deps;
    QString m_type;
    QString m_country;
    bool m_shown = false;
    QVariantList m_cards;
    PlatformPreferences m_preferences;
    int m_selectedId = -1;
    bool m_selectionHidden = false;
};

}  // namespace tavix
