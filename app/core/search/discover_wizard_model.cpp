/*
 * Keeps the choices of the discovery wizard and turns them into a DiscoverQuery, which is also
 * what answers are looked up by. No answer is stored here: the status, the picks and the opened
 * pick are each worked out anew by building the query and asking m_inputs.answer. The setters
 * change one choice and emit changed(); only seeResults(), newPicks() and the step back from an
 * empty page call m_inputs.show. refresh() is to be called when an answer may have arrived, and it
 * is also where a page past the end is noticed.
 */
#include "core/search/discover_wizard_model.h"

#include <QVariantMap>
#include <algorithm>

#include "core/home/home_section_item.h"
#include "models/tmdb_genres.h"

namespace tavix {

namespace {

// Goes into excludeGenres while the hide-animation choice is on, which gives the "ex16" part of
// the cache key.
constexpr qint64 kAnimationGenre = 16;

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The entries made with fromUcs4 are sequences of several code points tied by a
// variation selector or zero-width joiners; losing one of these invisible characters changes the
// picture.
const QList<DiscoverMood>& discoverMoods() {
    static const QList<DiscoverMood> moods{
        {35, QStringLiteral("😂")},
        {10749, QStringLiteral("💕")},
        {28, QStringLiteral("💥")},
        {27, QStringLiteral("😱")},
        {53, QStringLiteral("🔪")},
        {878, QStringLiteral("🚀")},
        {18, QStringLiteral("🎭")},
        {16, QStringLiteral("🎬")},
        {99, QStringLiteral("🎥")},
        {12, QStringLiteral("🧭")},
        {14, QStringLiteral("🐉")},
        {80, QStringLiteral("🔍")},
        {9648, QString::fromUcs4(U"\U0001F575\uFE0F")},
        {10752, QStringLiteral("🪖")},
        {10751, QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467")},
    };
    return moods;
}

DiscoverWizardModel::DiscoverWizardModel(DiscoverWizardInputs inputs, QString languageCode, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_languageCode(std::move(languageCode)) {}

DiscoverWizardModel::~DiscoverWizardModel() = default;

// Rebuilt on every read, so "selected" follows m_genres. A genre without a name for the language
// is labelled by its id, such as "Genre 35".
QVariantList DiscoverWizardModel::moods() const {
    QVariantList moods;
    for (const DiscoverMood& mood : discoverMoods()) {
        const QString label = tmdbGenreName(mood.genreId, m_languageCode)
                                  .value_or(QStringLiteral("Genre ") + QString::number(mood.genreId));
        moods.append(QVariantMap{{QStringLiteral("id"), mood.genreId},
                                 {QStringLiteral("emoji"), mood.emoji},
                                 {QStringLiteral("label"), label},
                                 {QStringLiteral("selected"), m_genres.contains(mood.genreId)}});
    }
    return moods;
}

DiscoverQuery DiscoverWizardModel::query() const {
    DiscoverQuery query;
    query.type = m_type;
    query.genres = QList<qint64>(m_genres.begin(), m_genres.end());
    // A QSet has no fixed order, while queries are compared through cacheKey(). Sorted, picking 35
    // then 18 or 18 then 35 gives the same {18, 35}, so the same answer is found.
    std::sort(query.genres.begin(), query.genres.end());
    if (m_hideAnimation)
        query.excludeGenres = {kAnimationGenre};
    // A length is for films only; one chosen under "movie" still goes with "any".
    query.runtime = m_type == QLatin1String("series") ? QStringLiteral("any") : m_runtime;
    query.year = m_era;
    query.goodOnly = m_goodOnly;
    query.langOrigin = m_language;
    query.excludeWatched = m_excludeWatched;
    query.recoBoost = m_recoBoost;
    query.page = m_page;
    return query;
}

std::optional<DiscoverAnswer> DiscoverWizardModel::currentAnswer() const {
    return m_inputs.answer(query());
}

QString DiscoverWizardModel::resultsStatus() const {
    const std::optional<DiscoverAnswer> answer = currentAnswer();
    if (!answer)
        return QStringLiteral("loading");
    return answer->items.isEmpty() ? QStringLiteral("empty") : QStringLiteral("data");
}

QVariantList DiscoverWizardModel::picks() const {
    const std::optional<DiscoverAnswer> answer = currentAnswer();
    QList<Channel> channels;
    if (answer) {
        for (const DiscoverItem& item : answer->items)
            channels.append(item.toChannel());
    }
    return channelValueList(channels);
}

void DiscoverWizardModel::refresh() {
    // An empty page 1 is left as it is, since there is nothing before it. The isActive() test
    // keeps several refreshes in a row to one pending step: an empty page 4 leads to page 3,
    // however often refresh() runs before the timer fires.
    if (m_resultsShown && m_page > 1) {
        const std::optional<DiscoverAnswer> answer = currentAnswer();
        // Past the last page: back to the one before, whose answer is cached,
        // after this frame and only while the wizard is there.
        if (answer && answer->items.isEmpty() && !m_stepBack.isActive()) {
            m_stepBack = m_inputs.clock->singleShot(std::chrono::milliseconds(0), [this] {
                // Tested again, because the view or the page may have changed between arming the
                // timer and its call.
                if (m_resultsShown && m_page > 1) {
                    --m_page;
                    showCurrent();
                }
            });
        }
    }
    Q_EMIT changed();
}

// The query is announced before refresh() looks for its answer, so a cached answer is picked up at
// once and an empty one can set off the step back.
void DiscoverWizardModel::showCurrent() {
    m_inputs.show(query());
    refresh();
}

void DiscoverWizardModel::chooseType(const QString& type) {
    m_type = type;
    Q_EMIT changed();
}

void DiscoverWizardModel::toggleMood(qint64 genreId) {
    // remove() tells whether the genre was there, so a second call with the same id undoes the
    // first.
    if (!m_genres.remove(genreId))
        m_genres.insert(genreId);
    Q_EMIT changed();
}

void DiscoverWizardModel::chooseRuntime(const QString& runtime) {
    m_runtime = runtime;
    Q_EMIT changed();
}

void DiscoverWizardModel::chooseEra(const QString& era) {
    m_era = era;
    Q_EMIT changed();
}

void DiscoverWizardModel::chooseLanguage(const QString& language) {
    m_language = language;
    Q_EMIT changed();
}

// An unknown name changes no choice, though changed() is still emitted.
void DiscoverWizardModel::setToggle(const QString& name, bool value) {
    if (name == QLatin1String("goodOnly"))
        m_goodOnly = value;
    else if (name == QLatin1String("excludeWatched"))
        m_excludeWatched = value;
    else if (name == QLatin1String("recoBoost"))
        m_recoBoost = value;
    else if (name == QLatin1String("hideAnimation"))
        m_hideAnimation = value;
    Q_EMIT changed();
}

void DiscoverWizardModel::next() {
    if (m_step < 3)
        ++m_step;
    Q_EMIT changed();
}

void DiscoverWizardModel::previous() {
    if (m_step > 1)
        --m_step;
    Q_EMIT changed();
}

void DiscoverWizardModel::seeResults() {
    m_resultsShown = true;
    showCurrent();
}

// Leaves the results first and then goes back one step per call. With the results opened from step
// 3, the first call returns to step 3, the next two lead to steps 2 and 1, and the fourth returns
// true.
bool DiscoverWizardModel::backRequest() {
    if (m_resultsShown) {
        m_resultsShown = false;
        m_stepBack.cancel();
        Q_EMIT changed();
        return false;
    }
    if (m_step == 1)
        return true;
    previous();
    return false;
}

// Only the step and the page start over; the type, moods and other choices stay for editing. The
// pending step back is cancelled because it belongs to the page being left.
void DiscoverWizardModel::refine() {
    m_resultsShown = false;
    m_stepBack.cancel();
    m_step = 1;
    m_page = 1;
    Q_EMIT changed();
}

// The last page is not known here, so the number may go one past it; refresh() brings it back once
// the empty answer is in.
void DiscoverWizardModel::newPicks() {
    ++m_page;
    showCurrent();
}

void DiscoverWizardModel::openPick(int index) {
    const std::optional<DiscoverAnswer> answer = currentAnswer();
    // picks() converts the items one to one and in order, so a pick's index is valid here too. The
    // answer is looked up again and may differ from the one the index was taken from, hence the
    // range check.
    if (!answer || index < 0 || index >= answer->items.size())
        return;
    m_inputs.push(answer->items.at(index).toChannel().detailRoute());
}

}  // namespace tavix
