#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/search/search_state.h"

namespace tavix {

// What the search page reads and calls.
struct SearchScreenInputs {
    std::function<SearchState()> state;
    std::function<QStringList()> recents;
    std::function<QCoro::Task<void>(QString query)> search;
    std::function<QCoro::Task<void>(std::optional<QString> filter)> setTypeFilter;
    std::function<void()> clear;
    std::function<void(QString query)> addRecent;
    std::function<void(QString query)> removeRecent;
    std::function<void()> clearRecents;
    std::function<void(QString address)> push;
    // Opens a live channel with its zapping list and the player's title;
    // nothing more happens once `page` has gone.
    std::function<void(QPointer<QObject> page, Channel channel, QList<Channel> zapping, QString title)>
        openLive;
    // A fresh discovery wizard model owned by `parent` (the dialog).
    std::function<QObject*(QObject* parent)> makeDiscoverWizard;
    std::shared_ptr<Clock> clock;
    // The interface language ("en", "es", "fr", "tr") for live titles.
    QString language;
};

// Which view the results area shows for a state: "loading", "actorsLoading",
// "actors", "noResults", "sections" (no filter) or "grid".
QString searchResultsView(const SearchState& state);

// The search page: the field's pause before searching, the idle view's
// recent searches, and the results with their filter, count and sections.
class SearchScreenModel : public QObject {
    Q_OBJECT
    // "idle" while the search's query is empty, else "results".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString resultsView READ resultsView NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // The chosen filter, "" for all.
    Q_PROPERTY(QString typeFilter READ typeFilter NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool isLocalSearch READ isLocalSearch NOTIFY changed)
    Q_PROPERTY(bool isLoadingActors READ isLoadingActors NOTIFY changed)
    // ChannelValues.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    Q_PROPERTY(QVariantList movies READ movies NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series NOTIFY changed)
    Q_PROPERTY(QVariantList live READ live NOTIFY changed)
    // Maps of "id", "name", "knownFor" ("—" when none) and "photo" ("" when none).
    Q_PROPERTY(QVariantList actors READ actors NOTIFY changed)
    Q_PROPERTY(QStringList recents READ recents NOTIFY changed)
    // A search waits for the pause after the last change.
    Q_PROPERTY(bool searchPending READ searchPending NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds kTypingPause{400};

    explicit SearchScreenModel(SearchScreenInputs inputs, QObject* parent = nullptr);
    ~SearchScreenModel() override;

    // The search or the recent list changed: everything is read again.
    void refresh();

    QString view() const {
        return m_state.query.isEmpty() ? QStringLiteral("idle") : QStringLiteral("results");
    }
    QString resultsView() const { return searchResultsView(m_state); }
    QString query() const { return m_state.query; }
    QString typeFilter() const { return m_state.typeFilter.value_or(QString()); }
    int total() const { return m_state.total; }
    bool isLocalSearch() const { return m_state.isLocalSearch; }
    bool isLoadingActors() const { return m_state.isLoadingActors; }
    QVariantList results() const;
    QVariantList movies() const;
    QVariantList series() const;
    QVariantList live() const;
    QVariantList actors() const;
    QStringList recents() const { return m_recents; }
    bool searchPending() const { return m_pending.isActive(); }

    // The field's text changed: the search starts after the pause.
    Q_INVOKABLE void textEdited(const QString& text);
    // The cross: the search is dropped at once.
    Q_INVOKABLE void clearField();
    // A recent search chip: searched at once.
    Q_INVOKABLE void chooseRecent(const QString& query);
    Q_INVOKABLE void removeRecent(const QString& query);
    Q_INVOKABLE void clearRecents();
    // "" for all, else "movie", "series", "live" or "actors".
    Q_INVOKABLE void chooseFilter(const QString& filter);
    // Pull to refresh and F5: the same search again.
    Q_INVOKABLE void repeatSearch();
    // `list` is "movies", "series", "live" (the sections) or "results" (the grid).
    Q_INVOKABLE void openTitle(const QString& list, int index);
    Q_INVOKABLE void openActor(int index);
    // The model of a discovery wizard dialog that opens now.
    Q_INVOKABLE QObject* newDiscoverWizard(QObject* dialog);
    // The page closes: a pending search is dropped.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    void startSearch(const QString& query);

    SearchScreenInputs m_inputs;
    SearchState m_state;
    QStringList m_recents;
    TimerHandle m_pending;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tavix
