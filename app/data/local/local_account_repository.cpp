/*
 * Keeps the signed-in account and the time of the last vacuum in one table row with a fixed id.
 * The reads share one select and pick their value from it. A sign-in reads the row and writes it
 * back inside one transaction, because the new login time and the choice of columns depend on what
 * is stored. The vacuum stamp needs no such read and is a single upsert.
 */
#include "data/local/local_account_repository.h"

namespace tavix {

namespace {

constexpr qint64 kAccountRowId = 1;

}  // namespace

LocalAccountRepository::LocalAccountRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<std::optional<LocalAccount>> LocalAccountRepository::getAccount() const {
    auto task = m_database->selectSingle(m_database->localAccountState(), QStringLiteral("WHERE id = ?"),
                                         {kAccountRowId});
    co_return co_await task;
}

// Empty when there is no row yet; a row first inserted by markVacuumComplete gets no user id from
// it either.
QCoro::Task<std::optional<QString>> LocalAccountRepository::getStoredUserId() const {
    auto task = getAccount();
    const std::optional<LocalAccount> account = co_await task;
    if (!account)
        co_return std::nullopt;
    co_return account->userId;
}

QCoro::Task<std::optional<QDateTime>> LocalAccountRepository::getLastVacuumAt() const {
    auto task = getAccount();
    const std::optional<LocalAccount> account = co_await task;
    if (!account)
        co_return std::nullopt;
    co_return account->lastVacuumAt;
}

QCoro::Task<void> LocalAccountRepository::setAccount(QString userId, QString email) const {
    // Read before the transaction starts, so a sign-in that had to wait may carry a time older
    // than the one stored by then; the check against the stored login below covers that too.
    const qint64 nowSeconds = m_clock->nowSeconds();
    AppDatabase* database = m_database.get();
    std::function<QCoro::Task<void>(DbExecutor&)> body = [=](DbExecutor& db) -> QCoro::Task<void> {
        auto read =
            db.selectSingle(database->localAccountState(), QStringLiteral("WHERE id = ?"), {kAccountRowId});
        const std::optional<LocalAccount> account = co_await read;
        qint64 loginSeconds = nowSeconds;
        // With a stored login of 1000, a clock at 1000 or 990 gives 1001, while 1005 is used as it
        // is. The check comes before the user is compared, so logins also keep rising across a
        // change of account.
        if (account && account->lastLoginAt) {
            const qint64 last = account->lastLoginAt->toSecsSinceEpoch();
            if (nowSeconds <= last)
                loginSeconds = last + 1;
        }
        const QDateTime login = QDateTime::fromSecsSinceEpoch(loginSeconds);
        // The same user signing in again keeps firstLoginAt: only the email and the last login are
        // written.
        if (account && account->userId == userId) {
            LocalAccountStateCompanion values;
            values.accountEmail = std::optional<QString>(email);
            values.lastLoginAt = std::optional<QDateTime>(login);
            auto write =
                db.update(database->localAccountState(), values, QStringLiteral("id = ?"), {kAccountRowId});
            co_await write;
            co_return;
        }
        // Reached with no row, a row without a user, or another user's row. The first login starts
        // anew here, and the same values serve for both the insert and the update.
        LocalAccountStateCompanion values;
        values.id = kAccountRowId;
        values.userId = std::optional<QString>(userId);
        values.accountEmail = std::optional<QString>(email);
        values.firstLoginAt = std::optional<QDateTime>(login);
        values.lastLoginAt = std::optional<QDateTime>(login);
        auto write = db.upsert(database->localAccountState(), values, values);
        co_await write;
    };
    auto task = m_database->transaction<void>(body);
    co_await task;
}

QCoro::Task<void> LocalAccountRepository::markVacuumComplete() const {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowSeconds());
    LocalAccountStateCompanion insert;
    insert.id = kAccountRowId;
    insert.lastVacuumAt = std::optional<QDateTime>(now);
    LocalAccountStateCompanion update;
    update.lastVacuumAt = insert.lastVacuumAt;
    auto task = m_database->upsert(m_database->localAccountState(), insert, update);
    co_await task;
}

}  // namespace tavix
