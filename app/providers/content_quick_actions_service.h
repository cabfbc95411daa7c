#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/providers.h"
#include "core/sources/one_shot_event.h"
#include "core/widgets/quick_actions_replay.h"
#include "models/channel.h"
#include "providers/content_quick_actions_view_model.h"

namespace tavix {

class Router;

// One open quick-actions sheet as the view sees it: its model and whether it
// has ended. The view ends it with dismiss() (close button, back, a tap
// beside the card); the model ends it for Replay, Change quality and the
// continue-watching block. Whichever comes first counts.
class ContentQuickActionsRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* model READ model CONSTANT)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)
public:
    ContentQuickActionsRequest(ProviderContainer& container, Channel channel, bool changeQualityGiven,
                               QObject* parent = nullptr);

    QObject* model() const { return m_model; }
    ContentQuickActionsViewModel* viewModel() const { return m_model; }
    bool isFinished() const { return m_done.isFired(); }
    QuickActionsOutcome outcome() const { return m_outcome; }

    Q_INVOKABLE void dismiss() { finish(QuickActionsOutcome::Closed); }
    void finish(QuickActionsOutcome outcome);
    QCoro::Task<QuickActionsOutcome> result();

Q_SIGNALS:
    void finishedChanged();

private:
    ContentQuickActionsViewModel* m_model;
    QuickActionsOutcome m_outcome = QuickActionsOutcome::Closed;
    OneShotEvent m_done;
};

// The app's quick-actions sheets, asked from C++ or from any card and shown by
// the root's one host. A new request ends an open one.
class ContentQuickActionsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* request READ request NOTIFY requestChanged)
public:
    ContentQuickActionsService(ProviderContainer& container, std::shared_ptr<Router> router,
                               QObject* parent = nullptr);
    ~ContentQuickActionsService() override;

    // Completes when the sheet closes: with the channel when the viewer chose
    // Replay, else with none. Change quality is offered only with
    // `onChangeQuality`, which runs once the sheet has closed.
    QCoro::Task<std::optional<Channel>> showContentQuickActionsSheet(
        Channel channel, std::function<void()> onChangeQuality = {});
    // An opener's steps over this service's sheet and the copy choice of a
    // live channel shown over `page` (nothing is picked once it has gone);
    // the opener adds where Replay goes and whether it is still shown.
    QuickActionsReplaySteps replaySteps(QPointer<QObject> page);

    QObject* request() const { return m_request; }
    ContentQuickActionsRequest* currentRequest() const { return m_request; }

Q_SIGNALS:
    void requestChanged();

private:
    ProviderContainer* m_container;
    std::shared_ptr<Router> m_router;
    QPointer<ContentQuickActionsRequest> m_request;
};

// The title of an opener's request (a Channel inside a QVariant, or its
// backend JSON); none for coming-soon titles, which have no quick actions.
std::optional<Channel> quickActionsTitleOf(const QVariant& value);

extern const ValueProvider<std::shared_ptr<ContentQuickActionsService>> contentQuickActionsServiceProvider;

}  // namespace tavix
