/*
 * Runs a quick-actions sheet as something a caller can await: the service publishes a request,
 * suspends until the request's one-shot event fires, withdraws it and then acts on the outcome.
 * The view's dismissal and the model's choices meet in finish(), where the first outcome wins.
 * Coroutines and callbacks hold the service and the request weakly, as either can be gone when
 * they resume.
 */
#include "providers/content_quick_actions_service.h"

#include "core/router/router.h"
#include "core/widgets/channel_variant.h"
#include "providers/playback_providers.h"
#include "providers/router_providers.h"

namespace tavix {

// The callback can capture this directly because the model is a child of the request and is
// deleted with it.
ContentQuickActionsRequest::ContentQuickActionsRequest(ProviderContainer& container, Channel channel,
                                                       bool changeQualityGiven, QObject* parent)
    : QObject(parent),
      m_model(new ContentQuickActionsViewModel(
          container, std::move(channel), changeQualityGiven,
          [this](QuickActionsOutcome outcome) { finish(outcome); }, this)) {}

void ContentQuickActionsRequest::finish(QuickActionsOutcome outcome) {
    if (m_done.isFired())
        return;
    // The outcome is stored and the model closed before the event fires, so a waiter that resumes
    // at once already reads the final values.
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
    // Ends the open request so that its caller stops waiting; the request itself is a child and is
    // deleted after this body.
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
        // A newer request may already hold the slot; clearing it here would hide that newer sheet.
        if (self && m_request == guard) {
            m_request = nullptr;
            Q_EMIT requestChanged();
        }
        // Deletion is deferred because this coroutine may have been resumed from inside finish(),
        // which still emits a signal after firing the event.
        guard->deleteLater();
    }
    // Works on the coroutine's own copies, so Replay and Change quality still take effect if the
    // service has gone; only the details route needs it, for the router.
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

namespace {

// Gives the step callbacks a task to return once the service has gone, as they are not coroutines
// themselves.
QCoro::Task<std::optional<Channel>> noQuickActionsChoice() {
    co_return std::nullopt;
}

// The navigation lives as long as its resolution.
QCoro::Task<std::optional<Channel>> resolveQuickActionsCopy(LiveTvNavigation navigation,
                                                            QPointer<QObject> page,
                                                            std::optional<QString> liveCategoryId,
                                                            Channel channel, bool forcePicker) {
    auto resolving = navigation.resolveLiveQualityChannel(std::move(page), std::move(liveCategoryId),
                                                          std::move(channel), forcePicker);
    co_return co_await resolving;
}

}  // namespace

QuickActionsReplaySteps ContentQuickActionsService::replaySteps(QPointer<QObject> page) {
    QuickActionsReplaySteps steps;
    QPointer<ContentQuickActionsService> self(this);
    steps.showSheet = [self](Channel channel, std::function<void()> onChangeQuality) {
        if (!self)
            return noQuickActionsChoice();
        return self->showContentQuickActionsSheet(std::move(channel), std::move(onChangeQuality));
    };
    // The container pointer is not guarded, so it is used only after the service is found alive;
    // the container must outlive the service.
    ProviderContainer* container = m_container;
    steps.resolveQuality = [self, container, page](std::optional<QString> liveCategoryId, Channel channel,
                                                   bool forcePicker) {
        if (!self)
            return noQuickActionsChoice();
        return resolveQuickActionsCopy(liveTvNavigation(*container), page, std::move(liveCategoryId),
                                       std::move(channel), forcePicker);
    };
    return steps;
}

std::optional<Channel> quickActionsTitleOf(const QVariant& value) {
    std::optional<Channel> channel = channelFromVariant(value);
    if (!channel || channel->id().startsWith(QLatin1String("coming_soon_")))
        return std::nullopt;
    return channel;
}

// The shared pointer owns the service, so it gets no QObject parent that would delete it a second
// time.
const ValueProvider<std::shared_ptr<ContentQuickActionsService>> contentQuickActionsServiceProvider(
    "contentQuickActionsServiceProvider", [](Ref& ref) {
        return std::make_shared<ContentQuickActionsService>(ref.container(), ref.read(routerProvider));
    });

}  // namespace tavix
