/*
 * Turns the state of the user's lists into plain maps for the view and passes its actions on to
 * callbacks. refresh() reads the lists, looks up one preview for each, and then renews the
 * followed previews only if the ids or their order changed.
 */
#include "core/home/my_lists_view_model.h"

#include <QUrl>
#include <QVariantMap>

namespace tavix {

MyListsViewModel::MyListsViewModel(MyListsViewDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    refresh();
}

void MyListsViewModel::refresh() {
    m_state = m_deps.lists();
    QStringList ids;
    QVariantList lists;
    // Only the value is tested, so when an error still carries one its rows stay visible while
    // status() says "error".
    if (m_state.hasValue()) {
        for (const CustomList& list : m_state.value()) {
            ids.append(list.id());
            QString preview;
            if (m_deps.preview) {
                const AsyncValue<std::optional<QString>> picture = m_deps.preview(list.id());
                if (picture.hasValue() && !picture.hasError() && picture.value())
                    preview = *picture.value();
            }
            lists.append(QVariantMap{{QStringLiteral("id"), list.id()},
                                     {QStringLiteral("name"), list.name()},
                                     {QStringLiteral("itemCount"), list.itemCount()},
                                     {QStringLiteral("previewUrl"), preview}});
        }
    }
    m_lists = lists;
    // Following may call back into refresh(); the lists are set by then.
    if (ids != m_followed && m_deps.followPreviews) {
        // The ids are stored before the call, so a refresh() made from inside it finds them equal
        // and does not follow again without end.
        m_followed = ids;
        m_deps.followPreviews(ids);
    }
    Q_EMIT changed();
}

QString MyListsViewModel::status() const {
    if (m_state.hasValue() && !m_state.hasError())
        return QStringLiteral("data");
    return m_state.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
}

void MyListsViewModel::openList(const QString& listId) {
    if (m_deps.push && !listId.isEmpty())
        m_deps.push(listAddress(listId));
}

void MyListsViewModel::seeAll() {
    if (m_deps.push)
        m_deps.push(QStringLiteral("/lists"));
}

void MyListsViewModel::retry() {
    if (m_deps.reload)
        m_deps.reload();
}

QString MyListsViewModel::listAddress(const QString& listId) {
    // Encoding keeps the id one path segment: "a/b" gives "/lists/a%2Fb".
    return QStringLiteral("/lists/") + QString::fromLatin1(QUrl::toPercentEncoding(listId));
}

}  // namespace tavix
