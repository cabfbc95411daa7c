#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "base/time/clock.h"

namespace tavix {

// One short message at the bottom of the window, with an optional action.
struct SnackBarMessage {
    QString text;
    QString actionLabel;
    std::function<void()> action;
    Clock::Duration duration{4000};
};

// The app's one snack-bar messenger: any C++ code, with or without a page of
// its own, hands it messages; the root's one host shows them one at a time,
// in the order they came, each for its duration.
class SnackBarService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)
public:
    explicit SnackBarService(std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~SnackBarService() override;

    // Texts pass the secret redaction before anything shows them.
    void show(SnackBarMessage message);
    Q_INVOKABLE void show(const QString& text);

    // Hides the message on screen; the next one in line follows.
    Q_INVOKABLE void dismiss();
    // Runs the action of the message on screen, then hides it.
    Q_INVOKABLE void triggerAction();
    // Hides the message on screen and drops every waiting one.
    Q_INVOKABLE void clear();

    bool showing() const { return m_current != nullptr; }
    QString text() const;
    QString actionLabel() const;
    // Changes with every message shown, so a host restarts its animation even
    // when two messages carry the same text.
    int serial() const { return m_serial; }
    qsizetype waiting() const { return static_cast<qsizetype>(m_queue.size()); }

Q_SIGNALS:
    void currentChanged();

private:
    void showNext();

    std::shared_ptr<Clock> m_clock;
    std::deque<SnackBarMessage> m_queue;
    std::unique_ptr<SnackBarMessage> m_current;
    TimerHandle m_timer;
    int m_serial = 0;
};

}  // namespace tavix
