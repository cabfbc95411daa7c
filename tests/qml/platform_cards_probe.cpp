// Test-only QML type (module TavixTest): the real platform strip and sheet
// models over a platform list and preferences the test sets; the sheet's
// presses change the preferences as the app's notifier does.

#include <QtQml/qqml.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <stdexcept>

#include "core/catalogue/platform_cards_model.h"
#include "core/catalogue/platform_manage_model.h"

namespace {

using tavix::AsyncValue;
using tavix::PlatformPreferences;
using tavix::PlatformProvider;

// Holds one platform list and one set of preferences, and builds strip and sheet models that read
// them through lambdas. Each change, whether made by the test or by a sheet's toggle, reorder or
// reset, replaces the stored value and then calls refresh(), so all living models follow the same
// state. A press in a sheet therefore shows up in the strips as well.
class PlatformCardsProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Maps of id, name, count (logos and backdrops left out: no network here).
    Q_INVOKABLE void setPlatforms(const QVariantList& platforms) {
        QList<PlatformProvider> list;
        for (const QVariant& entry : platforms) {
            const QVariantMap map = entry.toMap();
            PlatformProvider platform;
            platform.id = map.value("id").toLongLong();
            platform.name = map.value("name").toString();
            platform.count = map.value("count").toLongLong();
            list.append(platform);
        }
        m_platforms = AsyncValue<QList<PlatformProvider>>::data(list);
        refresh();
    }
    Q_INVOKABLE void failPlatforms() {
        // The error replaces the whole value, so a list set earlier is gone; the message is given
        // both as an exception and as text.
        m_platforms = AsyncValue<QList<PlatformProvider>>::error(
            std::make_exception_ptr(std::runtime_error("down")), QStringLiteral("down"));
        refresh();
    }
    Q_INVOKABLE void setPreferences(const QVariantList& hidden, const QVariantList& order) {
        m_preferences = PlatformPreferences(ids(hidden), ids(order));
        refresh();
    }
    Q_INVOKABLE QVariantList hiddenIds() const { return variants(m_preferences.hiddenIds()); }
    Q_INVOKABLE QVariantList order() const { return variants(m_preferences.order()); }

    Q_INVOKABLE QObject* makeStrip(const QString& type) {
        tavix::PlatformCardsDependencies deps;
        deps.platforms = [this] { return m_platforms; };
        deps.preferences = [this] { return AsyncValue<PlatformPreferences>::data(m_preferences); };
        // Strips get the type asked for and a fixed region argument, and the probe as parent.
        auto* model = new tavix::PlatformCardsModel(std::move(deps), type, QStringLiteral("US"), this);
        m_strips.append(model);
        model->refresh();
        return model;
    }

    Q_INVOKABLE QObject* makeSheet() {
        tavix::PlatformManageDependencies deps;
        deps.preferences = [this] { return AsyncValue<PlatformPreferences>::data(m_preferences); };
        deps.toggle = [this](qint64 id) {
            QList<qint64> hidden = m_preferences.hiddenIds();
            // removeAll returns how many entries it took out, so one call both tests and removes.
            // With 8 and 9 hidden, toggling 8 leaves 9; toggling 7 removes nothing and appends it,
            // giving 8, 9, 7.
            if (!hidden.removeAll(id))
                hidden.append(id);
            m_preferences = m_preferences.copyWith(hidden);
            refresh();
        };
        // The moved order is computed from the list the sheet passes in, not from the stored
        // order, and only the order argument is given to copyWith.
        deps.reorder = [this](QList<qint64> list, int from, int to) {
            m_preferences =
                m_preferences.copyWith(std::nullopt, tavix::reorderIds(std::move(list), from, to));
            refresh();
        };
        deps.reset = [this] {
            m_preferences = PlatformPreferences();
            refresh();
        };
        // The sheet is handed the platforms as they stand now, or an empty list if none are
        // loaded, and has no lambda to ask again. Call setPlatforms() before makeSheet().
        auto* model = new tavix::PlatformManageModel(
            std::move(deps), m_platforms.valueOrNull().value_or(QList<PlatformProvider>()), this);
        m_sheets.append(model);
        model->refresh();
        return model;
    }

private:
    static QList<qint64> ids(const QVariantList& list) {
        QList<qint64> result;
        for (const QVariant& id : list)
            result.append(id.toLongLong());
        return result;
    }
    static QVariantList variants(const QList<qint64>& list) {
        QVariantList result;
        for (const qint64 id : list)
            result.append(id);
        return result;
    }
    // Must run after the stored value is replaced, because the models read it back through their
    // lambdas. Models that were deleted have left null pointers in the lists and are skipped.
    void refresh() {
        for (const auto& strip : std::as_const(m_strips)) {
            if (strip)
                strip->refresh();
        }
        for (const auto& sheet : std::as_const(m_sheets)) {
            if (sheet)
                sheet->refresh();
        }
    }

    // Strips made before setPlatforms() or failPlatforms() see the loading state.
    AsyncValue<QList<PlatformProvider>> m_platforms = AsyncValue<QList<PlatformProvider>>::loading();
    PlatformPreferences m_preferences;
    QList<QPointer<tavix::PlatformCardsModel>> m_strips;
    QList<QPointer<tavix::PlatformManageModel>> m_sheets;
};

void registerPlatformCardsProbe() {
    qmlRegisterType<PlatformCardsProbe>("TavixTest", 1, 0, "PlatformCardsProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerPlatformCardsProbe)

#include "platform_cards_probe.moc"
