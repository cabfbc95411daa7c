#pragma once

#include <QTemporaryDir>
#include <memory>

#include "../database/db_test_support.h"
#include "data/local/app_database.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix::test {

// A fresh catalogue file with its schema, a virtual clock and raw access for
// fixtures and inspection.
class CatalogueFixture {
public:
    CatalogueFixture() {
        // The first statement opens and migrates the file.
        test::waitFor(m_db->select(QStringLiteral("SELECT 1")));
    }

    QVariant scalar(const QString& sql, const SqlArgs& args = {}) {
        const SqlRows rows = test::waitFor(m_db->select(sql, args));
        return rows.empty() ? QVariant() : rows.front().at(0);
    }
    void run(const QString& sql, const SqlArgs& args = {}) { test::waitFor(m_db->execute(sql, args)); }

    QTemporaryDir m_folder;
    std::shared_ptr<AppDatabase> m_db = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
};

}  // namespace tavix::test
