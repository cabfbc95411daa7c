#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "core/search/discover_query.h"

namespace tavix {

// One page of picks as the wizard sees it: the items, and whether the fetch
// failed (shown as an empty page, but asked again next time).
struct DiscoverAnswer {
    QList<DiscoverItem> items;
    bool failed = false;
};

// What the wizard reads and calls.
struct DiscoverWizardInputs {
    // The answer of a query at hand; none while it loads.
    std::function<std::optional<DiscoverAnswer>(const DiscoverQuery& query)> answer;
    // The results view shows this query from now on (fetched unless cached).
    std::function<void(const DiscoverQuery& query)> show;
    std::function<void(QString address)> push;
    std::shared_ptr<Clock> clock;
};

// The moods of step 2, in order: TMDB genre id and emoji.
struct DiscoverMood {
    qint64 genreId;
    QString emoji;
};
const QList<DiscoverMood>& discoverMoods();

// The discovery wizard: three steps of choices, then a page of picks.
class DiscoverWizardModel : public QObject {
    Q_OBJECT
    // 1 (type), 2 (mood), 3 (refine).
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    // Maps of "id", "emoji", "label" and "selected".
    Q_PROPERTY(QVariantList moods READ moods NOTIFY changed)
    Q_PROPERTY(QString runtime READ runtime NOTIFY changed)
    Q_PROPERTY(QString era READ era NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(bool goodOnly READ goodOnly NOTIFY changed)
    Q_PROPERTY(bool excludeWatched READ excludeWatched NOTIFY changed)
    Q_PROPERTY(bool recoBoost READ recoBoost NOTIFY changed)
    Q_PROPERTY(bool hideAnimation READ hideAnimation NOTIFY changed)
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    // "loading", "empty" or "data" while the results are shown.
    Q_PROPERTY(QString resultsStatus READ resultsStatus NOTIFY changed)
    // ChannelValues.
    Q_PROPERTY(QVariantList picks READ picks NOTIFY changed)
public:
    // `languageCode` chooses the mood labels' genre table.
    DiscoverWizardModel(DiscoverWizardInputs inputs, QString languageCode, QObject* parent = nullptr);
    ~DiscoverWizardModel() override;

    // The shown answer may have changed.
    void refresh();

    int step() const { return m_step; }
    QString type() const { return m_type; }
    QVariantList moods() const;
    QString runtime() const { return m_runtime; }
    QString era() const { return m_era; }
    QString language() const { return m_language; }
    bool goodOnly() const { return m_goodOnly; }
    bool excludeWatched() const { return m_excludeWatched; }
    bool recoBoost() const { return m_recoBoost; }
    bool hideAnimation() const { return m_hideAnimation; }
    bool resultsShown() const { return m_resultsShown; }
    int page() const { return m_page; }
    QString resultsStatus() const;
    QVariantList picks() const;

    // The query of the results view, built from the choices.
    DiscoverQuery query() const;

    Q_INVOKABLE void chooseType(const QString& type);
    Q_INVOKABLE void toggleMood(qint64 genreId);
    Q_INVOKABLE void chooseRuntime(const QString& runtime);
    Q_INVOKABLE void chooseEra(const QString& era);
    Q_INVOKABLE void chooseLanguage(const QString& language);
    // "goodOnly", "excludeWatched", "recoBoost" or "hideAnimation".
    Q_INVOKABLE void setToggle(const QString& name, bool value);
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void seeResults();
    // Back key or a click on the barrier: true when the dialog is to close.
    Q_INVOKABLE bool backRequest();
    Q_INVOKABLE void refine();
    Q_INVOKABLE void newPicks();
    Q_INVOKABLE void openPick(int index);

Q_SIGNALS:
    void changed();

private:
    void showCurrent();
    std::optional<DiscoverAnswer> currentAnswer() const;

    DiscoverWizardInputs m_inputs;
    QString m_languageCode;
    int m_step = 1;
    QString m_type = QStringLiteral("any");
    QSet<qint64> m_genres;
    QString m_runtime = QStringLiteral("any");
    QString m_era = QStringLiteral("any");
    bool m_goodOnly = false;
    QString m_language;
    bool m_excludeWatched = false;
    bool m_recoBoost = false;
    bool m_hideAnimation = false;
    bool m_resultsShown = false;
    int m_page = 1;
    TimerHandle m_stepBack;
};

}  // namespace tavix
