#pragma once

#include <QString>

namespace tavix {

// The one-time local migration's progress: idle, in progress, done or errored.
class BootstrapState {
public:
    enum class Kind { Idle, InProgress, Done, Errored };

    static BootstrapState idle() { return BootstrapState(Kind::Idle); }
    // Always published as 0 of 0, no label, phase "migrating".
    static BootstrapState inProgress();
    static BootstrapState done() { return BootstrapState(Kind::Done); }
    static BootstrapState errored(QString message);

    Kind kind() const { return m_kind; }
    int current() const { return m_current; }
    int total() const { return m_total; }
    const QString& label() const { return m_label; }
    const QString& phase() const { return m_phase; }
    // The English sentence of a failure.
    const QString& message() const { return m_message; }

    bool operator==(const BootstrapState&) const = default;

private:
    explicit BootstrapState(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::Idle;
    int m_current = 0;
    int m_total = 0;
    QString m_label;
    QString m_phase;
    QString m_message;
};

}  // namespace tavix
