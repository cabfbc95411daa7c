/*
 * Ties one running read to its cancel token. Constructing Running numbers the job and connects the
 * signal, destroying it undoes both, and interrupt acts only while its number is the running one.
 */
#include "data/local/sql/read_interrupter.h"

#include "data/local/sql/sqlite_connection.h"

namespace tavix {

ReadInterrupter::Running::Running(ReadInterrupter& owner, const CancelToken& cancel) : m_owner(owner) {
    cancel.throwIfCancelled();
    quint64 job = 0;
    {
        const std::lock_guard lock(owner.m_mutex);
        job = ++owner.m_lastJob;
        owner.m_running = job;
    }
    // Numbered jobs: a cancellation delivered late names a job that has
    // ended, and interrupts nothing.
    m_connection = QObject::connect(static_cast<CancelSignal*>(cancel.signalSource()),
                                    &CancelSignal::triggered, [weak = owner.weak_from_this(), job] {
                                        if (const auto self = weak.lock())
                                            self->interrupt(job);
                                    });
    if (cancel.isCancelled()) {
        // Cancelled between the check and the connection.
        QObject::disconnect(m_connection);
        // A throw from the constructor means ~Running never runs, so the job is cleared here.
        const std::lock_guard lock(owner.m_mutex);
        owner.m_running = 0;
        throw CancelledError();
    }
}

ReadInterrupter::Running::~Running() {
    QObject::disconnect(m_connection);
    const std::lock_guard lock(m_owner.m_mutex);
    m_owner.m_running = 0;
}

void ReadInterrupter::interrupt(quint64 job) {
    // Held through the interrupt, so ~Running has to wait and the reader can't move on to another
    // job in between.
    const std::lock_guard lock(m_mutex);
    if (m_running == job)
        m_reader.interrupt();
}

}  // namespace tavix
