/*
 * Works out which of the account's sources the current profile lacks and links the one that is
 * tapped. setLists folds the two async lists into one status, an error text and the candidates;
 * link looks the tapped id up among those candidates and starts linkSource. That coroutine holds
 * m_linking up while the dependencies run, then reports by a notice and, on success, by linked().
 * Because the model may be deleted while it waits, it works from copies and checks a QPointer
 * after its awaits.
 */
#include "core/source_setup/existing_source_picker_model.h"

#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include "base/async/spawn.h"
#include "core/source_setup/source_setup_texts.h"
#include "core/sync/sync_error_format.h"

namespace tavix {

ExistingSourcePickerModel::ExistingSourcePickerModel(ExistingSourcePickerDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

QString ExistingSourcePickerModel::language() const {
    // The callback may be unset, and calling an empty std::function would throw.
    return m_deps.language ? m_deps.language() : QString();
}

// Recomputes everything, so a call with a loading or failed list also empties the candidates shown
// before.
void ExistingSourcePickerModel::setLists(const AsyncValue<QList<Source>>& account,
                                         const AsyncValue<QList<Source>>& profile) {
    const QString locale = source_setup_texts::localizationsFor(language()).localeName();
    m_candidates.clear();
    m_errorText.clear();
    // The account's list decides first, then the profile's.
    const AsyncValue<QList<Source>>* lists[] = {&account, &profile};
    m_status = QStringLiteral("ready");
    // The first list that is not ready settles the status: with the account's list loading and the
    // profile's failed, the loop stops at "loading" and the error is not shown yet.
    for (const auto* list : lists) {
        if (list->hasError()) {
            m_status = QStringLiteral("error");
            m_errorText = formatSyncErrorMessage(list->error(), locale);
            break;
        }
        if (!list->hasValue()) {
            m_status = QStringLiteral("loading");
            break;
        }
    }
    if (m_status == QLatin1String("ready")) {
        QSet<QString> present;
        // Both lists are known to hold a value here. Account a, b, c with profile b gives a, c, in
        // the account's order.
        for (const Source& source : profile.value())
            present.insert(source.id());
        for (const Source& source : account.value()) {
            if (!present.contains(source.id()))
                m_candidates.append(source);
        }
    }
    Q_EMIT listsChanged();
}

QVariantList ExistingSourcePickerModel::candidates() const {
    QVariantList rows;
    for (const Source& source : m_candidates) {
        rows.append(QVariantMap{{QStringLiteral("id"), source.id()},
                                {QStringLiteral("name"), source.name()},
                                {QStringLiteral("xtream"), source.isXtream()}});
    }
    return rows;
}

QString ExistingSourcePickerModel::emptyText() const {
    return source_setup_texts::allLinked(source_setup_texts::localizationsFor(language()));
}

void ExistingSourcePickerModel::setLinking(bool linking) {
    if (linking == m_linking)
        return;
    m_linking = linking;
    Q_EMIT linkingChanged();
}

void ExistingSourcePickerModel::link(const QString& sourceId) {
    if (m_linking)
        return;
    for (const Source& source : m_candidates) {
        if (source.id() == sourceId) {
            // The source goes over by value, so a later setLists may replace m_candidates while
            // the link runs.
            spawn(linkSource(source), QStringLiteral("source link"));
            return;
        }
    }
}

QCoro::Task<void> ExistingSourcePickerModel::linkSource(Source source) {
    // Tested again because linkSource is public and can be started without going through link().
    if (m_linking)
        co_return;
    // Taken before the first suspension; after it `this` may be gone, so the dependencies and
    // texts are held in the frame too.
    QPointer<ExistingSourcePickerModel> self(this);
    const ExistingSourcePickerDependencies deps = m_deps;
    const AppLocalizations texts = source_setup_texts::localizationsFor(language());
    setLinking(true);
    try {
        auto linking = deps.link(source.id());
        co_await linking;
        if (!self)
            co_return;
        // A failed refresh takes the same path as a failed link: the failure notice, and no
        // linked().
        if (deps.afterLinked) {
            auto refreshing = deps.afterLinked();
            co_await refreshing;
        }
    } catch (...) {
        if (!self)
            co_return;
        setLinking(false);
        if (deps.showNotice)
            deps.showNotice(source_setup_texts::failedPrefix(texts) +
                                formatSyncErrorMessage(std::current_exception(), texts.localeName()),
                            kNoticeMs);
        co_return;
    }
    if (!self)
        co_return;
    if (deps.showNotice)
        deps.showNotice(source_setup_texts::linked(texts), kNoticeMs);
    // Rows answer again should the page stay (nothing to go back to).
    setLinking(false);
    // Emitted last, with the flag already down; no member is touched afterwards, so a handler may
    // close the page.
    Q_EMIT linked();
}

}  // namespace tavix
