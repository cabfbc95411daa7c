// Test-only QML types (module TavixTest): a virtual clock for views whose
// timers run on a ClockObject, and a key sender for events TestCase cannot
// make (auto-repeats). Also installs the app's English texts.

#include <QtQml/qqml.h>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <chrono>

#include "core/home/main_shell_model.h"
#include "core/widgets/channel_value.h"
#include "core/widgets/clock_object.h"
#include "fakes/time/manual_clock.h"
#include "l10n/translations.h"

namespace {

class TestManualClock : public tavix::ClockObject {
    Q_OBJECT
    Q_PROPERTY(double nowMs READ nowMs NOTIFY advanced)
public:
    explicit TestManualClock(QObject* parent = nullptr)
        : tavix::ClockObject(std::make_shared<tavix::ManualClock>(), parent) {}

    double nowMs() const { return static_cast<double>(clock()->nowMs()); }

    Q_INVOKABLE void advance(int ms) {
        static_cast<tavix::ManualClock&>(*clock()).advance(std::chrono::milliseconds(ms));
        Q_EMIT advanced();
    }
    Q_INVOKABLE int pendingTimers() const {
        return static_cast<tavix::ManualClock&>(*clock()).pendingTimers();
    }

Q_SIGNALS:
    void advanced();
};

class TestKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends one key event to the window of `item` (delivered to its focus item).
    Q_INVOKABLE void send(QQuickItem* item, int key, int modifiers, bool press, bool autoRepeat) {
        if (!item || !item->window())
            return;
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers),
                        QString(), autoRepeat);
        QGuiApplication::sendEvent(item->window(), &event);
    }
};

// The main shell's state over an empty source list, recording the pages it opens.
class TestMainShellModel : public tavix::MainShellModel {
    Q_OBJECT
    Q_PROPERTY(QStringList pushed READ pushed NOTIFY pushedChanged)
public:
    explicit TestMainShellModel(QObject* parent = nullptr) : tavix::MainShellModel(deps(this), parent) {}

    QStringList pushed() const { return m_pushed; }

Q_SIGNALS:
    void pushedChanged();

private:
    static tavix::MainShellDependencies deps(TestMainShellModel* self) {
        tavix::MainShellDependencies d;
        d.clock = std::make_shared<tavix::ManualClock>();
        d.sources = [] { return tavix::AsyncValue<QList<tavix::Source>>::data({}); };
        d.push = [self](QString address) {
            self->m_pushed << address;
            Q_EMIT self->pushedChanged();
        };
        return d;
    }

    QStringList m_pushed;
};

// Live channels as the app's view models hand them to views: ChannelValues,
// opaque to script.
class TestChannels : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `count` channels with ids `prefix` + 0, 1, ….
    Q_INVOKABLE QVariantList live(const QString& prefix, int count) const {
        QVariantList channels;
        for (int i = 0; i < count; ++i) {
            const QString id = prefix + QString::number(i);
            const tavix::Channel channel(id, QStringLiteral("s1"), QStringLiteral("Channel ") + id,
                                         QStringLiteral("http://127.0.0.1/") + id, QStringLiteral("live"),
                                         QDateTime::fromSecsSinceEpoch(1767225600));
            channels << QVariant::fromValue(tavix::ChannelValue{std::make_shared<const tavix::Channel>(channel)});
        }
        return channels;
    }
};

void registerTestTypes() {
    qmlRegisterType<TestManualClock>("TavixTest", 1, 0, "ManualClock");
    qmlRegisterType<TestKeys>("TavixTest", 1, 0, "TestKeys");
    qmlRegisterType<TestMainShellModel>("TavixTest", 1, 0, "MainShellModel");
    qmlRegisterType<TestChannels>("TavixTest", 1, 0, "TestChannels");
}

// Views show their texts in English, as a user with an English desktop sees them.
void installEnglishTexts() {
    tavix::installTranslations(QStringLiteral("en"));
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerTestTypes)
Q_COREAPP_STARTUP_FUNCTION(installEnglishTexts)

#include "qml_test_support.moc"
