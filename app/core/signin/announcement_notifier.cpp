/*
 * Fetches the announcement and publishes it as state, with a generation counter that keeps an
 * older answer from replacing a newer one when refreshes overlap.
 */
#include "core/signin/announcement_notifier.h"

#include <QPointer>

#include "base/logging/console_log.h"
#include "core/api/http_client.h"

namespace tavix {

AnnouncementNotifier::AnnouncementNotifier(std::shared_ptr<HttpClient> api, QObject* parent)
    : StateNotifier<AnnouncementState>(AnnouncementState{}, parent), m_api(std::move(api)) {}

QCoro::Task<std::optional<AnnouncementInfo>> AnnouncementNotifier::fetch(std::shared_ptr<HttpClient> api) {
    try {
        RequestOptions options;
        options.sendTimeout = kTimeout;
        options.receiveTimeout = kTimeout;
        auto request = api->get(QStringLiteral("/announcement"), options);
        const HttpResponse response = co_await request;
        co_return AnnouncementInfo::fromJson(response.json);
    } catch (...) {
        diag("announcement") << "no announcement (fetch failed)";
    }
    co_return std::nullopt;
}

QCoro::Task<void> AnnouncementNotifier::refresh() {
    const quint64 generation = ++m_generation;
    QPointer<AnnouncementNotifier> self(this);
    auto fetching = fetch(m_api);
    auto info = co_await fetching;
    // If a second refresh starts while the first waits, the first resumes with generation 1
    // against 2 and drops its answer. The self test comes first because m_generation belongs to an
    // object that may be gone.
    if (!self || generation != m_generation)
        co_return;
    setState(AnnouncementState{true, std::move(info)});
}

}  // namespace tavix
