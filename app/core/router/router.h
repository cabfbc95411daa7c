#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "core/router/redirect_rules.h"
#include "core/router/route_page.h"

namespace tavix {

// The app's one URL router: a stack of pages built from addresses, with the
// redirect rules applied to every navigation and on every refresh. It knows
// nothing of state holders: the rules' inputs come from `context`, read each
// time the rules run.
//
// The view shows pages() and follows stackChanged(); QML calls go(), push()
// and pop() directly.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY pagesChanged)
    Q_PROPERTY(QVariantList pages READ pagesForView NOTIFY pagesChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY pagesChanged)
public:
    // Redirects of one navigation beyond this end on the not-found page; the
    // rules themselves never chain more than three.
    static constexpr int kMaxRedirects = 10;

    using ContextSource = std::function<RedirectContext()>;

    // Navigates to `initial` (through the rules) before returning.
    Router(const QString& initial, ContextSource context, QObject* parent = nullptr);

    // Replaces the whole stack with the page of `address`.
    Q_INVOKABLE void go(const QString& address, const QVariant& extra = QVariant());
    // Adds the page of `address` on top.
    Q_INVOKABLE void push(const QString& address, const QVariant& extra = QVariant());
    // Puts the page of `address` in place of the top page; the pages below
    // keep their keys, so the view keeps their items.
    Q_INVOKABLE void replace(const QString& address, const QVariant& extra = QVariant());
    // Removes the top page; false when it is the last one.
    Q_INVOKABLE bool pop();
    // Runs the rules again on the top page; a redirect replaces the stack.
    Q_INVOKABLE void refresh();

    // The top page's address.
    QString location() const;
    const QList<RoutePage>& pages() const { return m_pages; }
    QVariantList pagesForView() const;
    bool canPop() const { return m_pages.size() > 1; }

    // Where `address` ends after the rules, with the context of now.
    QString resolve(const QString& address) const;

Q_SIGNALS:
    // After every change of the stack; `operation` is "go", "push", "replace"
    // or "pop".
    void stackChanged(const QString& operation);
    void pagesChanged();

private:
    void changed(const QString& operation);
    RoutePage pageFor(const QString& address, const QVariant& extra);

    ContextSource m_context;
    QList<RoutePage> m_pages;
    quint64 m_nextKey = 1;
};

}  // namespace tavix
