#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace tavix {

// Tells when the system runs short of memory, from the kernel's pressure
// stall information (PSI): a trigger on the pressure file of the cgroup the
// process runs in, or of the whole system, reports as an exceptional condition
// on its descriptor whenever tasks stalled on memory for 150 ms within a
// two-second window. Kernels without PSI give no signal: the monitor then says
// so once on the console and stays idle.
class MemoryPressureMonitor : public QObject {
    Q_OBJECT
public:
    // Stall time and window of the trigger, in microseconds. Windows of
    // whole seconds above one second are what an unprivileged process may ask.
    static constexpr auto kTrigger = "some 150000 2000000";

    explicit MemoryPressureMonitor(QObject* parent = nullptr);
    ~MemoryPressureMonitor() override;

    // Arms the trigger on `pressureFile` (by default the cgroup's
    // memory.pressure where the process runs in a cgroup of its own, else
    // /proc/pressure/memory). False, with problem() saying why, when the file
    // cannot take a trigger.
    bool start(const QString& pressureFile = QString());
    // Watches a descriptor that is already armed; the monitor owns it.
    void watchDescriptor(int fd);

    bool isWatching() const { return m_fd >= 0; }
    QString problem() const { return m_problem; }

    static QString defaultPressureFile();

Q_SIGNALS:
    void pressure();

private:
    void stop();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QString m_problem;
};

}  // namespace tavix
