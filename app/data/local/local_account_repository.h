#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "data/local/app_database.h"

namespace tavix {

// Reads and writes the single row of `local_account_state`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalAccountRepository {
public:
    explicit LocalAccountRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

    // The time source of the stamps (the system clock unless set).
    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

    QCoro::Task<std::optional<LocalAccount>> getAccount() const;
    QCoro::Task<std::optional<QString>> getStoredUserId() const;
    QCoro::Task<std::optional<QDateTime>> getLastVacuumAt() const;
    // Records a sign-in. Each recorded login is at least one second after
    // the previous one, even when the clock stood still or went back.
    QCoro::Task<void> setAccount(QString userId, QString email) const;
    QCoro::Task<void> markVacuumComplete() const;

private:
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<Clock> m_clock = systemClock();
};

}  // namespace tavix
