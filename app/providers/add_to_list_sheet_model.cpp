/*
 * Drives a sheet that puts one channel into the profile's lists or takes it out. The getters read
 * the two list providers afresh on each call, and changed() tells bound views to ask again when
 * either provider changes. Writes run as spawned coroutines that reach the model only through a
 * QPointer, because it may be destroyed while a request is still running. A failed write ends as a
 * snack bar message, unless close() came first.
 */
#include "providers/add_to_list_sheet_model.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>

#include "base/async/spawn.h"
#include "core/api/humanize_error.h"
#include "core/shell/snack_bar_service.h"
#include "providers/custom_list_actions.h"
#include "providers/custom_list_providers.h"
#include "providers/shell_providers.h"

namespace tavix {

// Keeps a bare pointer to the container, which must therefore outlive the model: every getter and
// every write goes through it.
AddToListSheetModel::AddToListSheetModel(ProviderContainer& container, Channel channel, QObject* parent)
    : QObject(parent), m_container(&container), m_channel(std::move(channel)) {
    QPointer<AddToListSheetModel> self(this);
    const auto again = [self] {
        if (self)
            Q_EMIT self->changed();
    };
    m_following.push_back(container.listen(customListsProvider, again));
    // The id comes from m_channel, not from the parameter, which the initialiser list has already
    // moved from.
    m_following.push_back(container.listen(listsForChannelProvider(m_channel.id()), again));
}

AddToListSheetModel::~AddToListSheetModel() {
    for (ProviderSubscription& subscription : m_following)
        subscription.close();
}

// Loading is tested before error, so a retry without an earlier value shows "loading" and not the
// old failure. A reload that still has its value keeps the rows on show. A failed membership read
// counts as settled and does not block the rows.
QString AddToListSheetModel::body() const {
    const auto lists = m_container->read(customListsProvider);
    const auto holding = m_container->read(listsForChannelProvider(m_channel.id()));
    if ((lists.isLoading() && !lists.hasValue()) ||
        (holding.isLoading() && !holding.hasValue() && !holding.error()))
        return QStringLiteral("loading");
    if (lists.hasError())
        return QStringLiteral("error");
    const QList<CustomList> all = lists.valueOrNull().value_or(QList<CustomList>());
    // Read-only lists do not count: a profile with two lists, both read-only, gets "empty"
    // although the list itself has two entries.
    const bool anyWritable =
        std::any_of(all.cbegin(), all.cend(), [](const CustomList& list) { return !list.readOnly(); });
    return anyWritable ? QStringLiteral("rows") : QStringLiteral("empty");
}

QString AddToListSheetModel::errorText() const {
    const auto lists = m_container->read(customListsProvider);
    if (!lists.hasError())
        return QString();
    // hasError() can hold while error() is null; the generic text then stands in for the reason.
    const QString reason = lists.error() ? humanizeError(lists.error()) : qtTrId("lists_unknown_error");
    return qtTrId("lists_load_failed") + reason;
}

QVariantList AddToListSheetModel::rows() const {
    const QList<CustomList> lists =
        m_container->read(customListsProvider).valueOrNull().value_or(QList<CustomList>());
    // A failed membership read leaves every box unchecked.
    const QList<CustomList> holding = m_container->read(listsForChannelProvider(m_channel.id()))
                                          .valueOrNull()
                                          .value_or(QList<CustomList>());
    QVariantList rows;
    for (const CustomList& list : lists) {
        // The same filter as in body(), so "rows" goes with at least one entry here.
        if (list.readOnly())
            continue;
        // Lists are matched by id alone, since the two providers deliver separate CustomList
        // objects whose other fields may differ.
        const bool checked = std::any_of(holding.cbegin(), holding.cend(),
                                         [&](const CustomList& held) { return held.id() == list.id(); });
        rows.append(QVariantMap{{QStringLiteral("id"), list.id()},
                                {QStringLiteral("name"), list.name()},
                                {QStringLiteral("countText"), qtTrId("quick_items").arg(list.itemCount())},
                                {QStringLiteral("checked"), checked}});
    }
    return rows;
}

// Drops the text once close() has run; m_open is never set back, so a closed model stays silent
// for good.
void AddToListSheetModel::showMessage(const QString& text) {
    if (!m_open)
        return;
    if (const auto snackBar = m_container->read(snackBarServiceProvider)) {
        SnackBarMessage message;
        message.text = text;
        snackBar->show(std::move(message));
    }
}

void AddToListSheetModel::setChecked(const QString& listId, bool checked) {
    spawn(changeMembership(listId, checked), QStringLiteral("add-to-list change"));
}

// Takes the id by value, as the coroutine outlives the caller's string. Actions and channel are
// copied into locals before the wait, so nothing after it touches the model except through self.
// Success emits nothing here: the list providers announce the new state.
QCoro::Task<void> AddToListSheetModel::changeMembership(QString listId, bool checked) {
    QPointer<AddToListSheetModel> self(this);
    const auto actions = m_container->read(customListActionsProvider);
    const Channel channel = m_channel;
    try {
        if (checked) {
            auto adding = actions->addItemForChannel(listId, channel);
            co_await adding;
        } else {
            auto removing = actions->removeItemForChannel(listId, channel);
            co_await removing;
        }
    } catch (const std::exception& error) {
        // The model may have gone during the wait, so self is tested before each use.
        if (self)
            self->showMessage(qtTrId("lists_failed") + humanizeError(error));
        // The box shows the holders again, not the click.
        if (self)
            Q_EMIT self->changed();
    }
}

// Returning true means only that the request has started. "  Noir " is sent as "Noir", while "   "
// returns false; the outcome arrives later as created() or as a message.
bool AddToListSheetModel::create(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    spawn(createList(trimmed), QStringLiteral("add-to-list new list"));
    return true;
}

QCoro::Task<void> AddToListSheetModel::createList(QString name) {
    QPointer<AddToListSheetModel> self(this);
    const auto actions = m_container->read(customListActionsProvider);
    const Channel channel = m_channel;
    try {
        // created() follows only when the awaited call returns. On an exception the signal stays
        // out, so the sheet can remain open with the typed name.
        auto creating = actions->createAndAddItem(name, channel.id(), channel);
        co_await creating;
        if (self)
            Q_EMIT self->created();
    } catch (const std::exception& error) {
        if (self)
            self->showMessage(qtTrId("lists_create_failed") + humanizeError(error));
    }
}

}  // namespace tavix
