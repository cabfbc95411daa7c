/*
 * Keeps the page stack and sends each new address through the redirect rules before building its
 * page. The constructor fills the first page and pop refuses to remove the last, so the stack is
 * never empty, which the calls on its last element rely on.
 */
#include "core/router/router.h"

namespace tavix {

namespace {
// An address no route can match: shown as not found when redirects loop.
constexpr auto kRedirectLoop = "redirect loop: ";
}  // namespace

Router::Router(const QString& initial, ContextSource context, QObject* parent)
    : QObject(parent), m_context(std::move(context)) {
    m_pages.append(pageFor(initial, QVariant()));
}

QString Router::resolve(const QString& address) const {
    // Read once, so all steps of one resolution see the same state.
    const RedirectContext context = m_context();
    QString current = address;
    // Eleven runs of the rules: ten redirects may be followed if the eleventh run settles.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const auto next = redirectFor(current, context);
        if (!next || *next == current)
            return current;
        current = *next;
    }
    // The text does not start with "/", so matchRoute refuses it.
    return QLatin1String(kRedirectLoop) + address;
}

RoutePage Router::pageFor(const QString& address, const QVariant& extra) {
    return RoutePage::build(resolve(address), extra, m_nextKey++);
}

void Router::go(const QString& address, const QVariant& extra) {
    m_pages = {pageFor(address, extra)};
    changed(QStringLiteral("go"));
}

void Router::push(const QString& address, const QVariant& extra) {
    m_pages.append(pageFor(address, extra));
    changed(QStringLiteral("push"));
}

void Router::replace(const QString& address, const QVariant& extra) {
    m_pages.last() = pageFor(address, extra);
    changed(QStringLiteral("replace"));
}

bool Router::pop() {
    if (m_pages.size() <= 1)
        return false;
    m_pages.removeLast();
    changed(QStringLiteral("pop"));
    return true;
}

void Router::refresh() {
    const RoutePage& top = m_pages.constLast();
    const QString target = resolve(top.location);
    if (target == top.location)
        return;
    // The new page is built, and top.extra read, before go replaces the list that top refers to.
    go(target, top.extra);
}

void Router::changed(const QString& operation) {
    Q_EMIT stackChanged(operation);
    Q_EMIT pagesChanged();
}

QString Router::location() const {
    return m_pages.constLast().location;
}

QVariantList Router::pagesForView() const {
    QVariantList list;
    list.reserve(m_pages.size());
    for (const RoutePage& page : m_pages)
        list.append(page.toVariantMap());
    return list;
}

}  // namespace tavix
