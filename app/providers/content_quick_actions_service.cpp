#include "providers/content_quick_actions_service.h"

#include "base/async/spawn.h"
#include "core/router/router.h"
#include "core/widgets/channel_variant.h"
#include "providers/router_providers.h"

namespace tavix {

ContentQuickActionsRequest::ContentQuickActionsRequest(ProviderContainer& container, Channel channel,
                                                       bool changeQualityGiven, QObject* parent)
    : QObject(parent),
      m_model(new ContentQuickActionsViewModel(
          container, std::move(channel), changeQualityGiven,
          [this](QuickActionsOutcome outcome) { finish(outcome); }, this)) {}

void ContentQuickActionsRequest::finish(QuickActionsOutcome outcome) {
    if (m_done.isFired())
        return;
    m_outcome = outcome;
    m_model->close();
    m_done.fire();
    Q_EMIT finishedChanged();
}

QCoro::Task<QuickActionsOutcome> ContentQuickActionsRequest::result() {
    QPointer<ContentQuickActionsRequest> self(this);
    co_await m_done;
    co_return self ? self->m_outcome : QuickActionsOutcome::Closed;
}

ContentQuickActionsService::ContentQuickActionsService(ProviderContainer& container,
                                                       std::shared_ptr<Router> router, QObject* parent)
    : QObject(parent), m_container(&container), m_router(std::move(router)) {}

ContentQuickActionsService::~ContentQuickActionsService() {
    if (m_request)
        m_request->dismiss();
}

QCoro::Task<std::optional<Channel>> ContentQuickActionsService::showContentQuickActionsSheet(
    Channel channel, std::function<void()> onChangeQuality) {
    if (m_request)
        m_request->dismiss();
    auto* request =
        new ContentQuickActionsRequest(*m_container, channel, static_cast<bool>(onChangeQuality), this);
    m_request = request;
    Q_EMIT requestChanged();
    QPointer<ContentQuickActionsRequest> guard(request);
    QPointer<ContentQuickActionsService> self(this);
    auto waiting = request->result();
    const QuickActionsOutcome outcome = co_await waiting;
    if (guard) {
        if (self && m_request == guard) {
            m_request = nullptr;
            Q_EMIT requestChanged();
        }
        guard->deleteLater();
    }
    switch (outcome) {
        case QuickActionsOutcome::Replay:
            co_return channel;
        case QuickActionsOutcome::ChangeQuality:
            if (onChangeQuality)
                onChangeQuality();
            break;
        case QuickActionsOutcome::OpenDetails:
            if (self && m_router)
                m_router->push(channel.detailRoute());
            break;
        case QuickActionsOutcome::Closed:
            break;
    }
    co_return std::nullopt;
}

void ContentQuickActionsService::show(const QVariant& value) {
    const std::optional<Channel> channel = channelFromVariant(value);
    if (!channel || channel->id().startsWith(QLatin1String("coming_soon_")))
        return;
    // No card opener shows replay programmes, so the result is not needed.
    spawn(showContentQuickActionsSheet(*channel), QStringLiteral("quick actions sheet"));
}

const ValueProvider<std::shared_ptr<ContentQuickActionsService>> contentQuickActionsServiceProvider(
    "contentQuickActionsServiceProvider", [](Ref& ref) {
        return std::make_shared<ContentQuickActionsService>(ref.container(), ref.read(routerProvider));
    });

}  // namespace tavix
