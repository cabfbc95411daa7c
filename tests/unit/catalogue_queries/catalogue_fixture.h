#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "wait_for.h"

namespace tavix::test {

// A real catalogue file with rows written straight through the typed tables.
class CatalogueFixture {
public:
    CatalogueFixture() : m_db(std::make_shared<AppDatabase>(m_folder.path())), m_repo(m_db) {}

    // A row with the required columns; `edit` sets the rest.
    template <typename Edit>
    void add(const QString& id, const QString& source, const QString& type, const QString& name, qint64 order,
             Edit edit) {
        auto row = LocalChannelsCompanion::insert(id, source, id, type, name, name, order);
        edit(row);
        test::waitFor(m_db->insert(m_db->localChannels(), row));
    }
    void add(const QString& id, const QString& source, const QString& type, const QString& name,
             qint64 order) {
        add(id, source, type, name, order, [](LocalChannelsCompanion&) {});
    }
    void link(const QString& channelId, const QString& categoryId) {
        test::waitFor(m_db->insert(m_db->localChannelCategories(),
                                   LocalChannelCategoriesCompanion::insert(channelId, categoryId)));
    }

    AppDatabase& db() { return *m_db; }
    std::shared_ptr<AppDatabase> dbPointer() { return m_db; }
    const LocalChannelRepository& repo() const { return m_repo; }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<AppDatabase> m_db;
    LocalChannelRepository m_repo;
};

// The ids of `rows`, in order.
inline QStringList ids(const std::vector<LocalChannel>& rows) {
    QStringList out;
    for (const auto& row : rows)
        out += row.id;
    return out;
}

// The ids of the groups' leading channels, in order.
inline QStringList ids(const std::vector<LiveCategoryGroup>& groups) {
    QStringList out;
    for (const auto& group : groups)
        out += group.channel.id;
    return out;
}

}  // namespace tavix::test
