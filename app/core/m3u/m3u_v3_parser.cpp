/*
 * Turns playlist entries into channel, category and link rows, dropping entries without an address
 * and repeats of a key already seen. Both entry points drive the same builder: one from a ready
 * list whose length sizes the row lists, the other from raw bytes that a stream reader cuts into
 * entries inside a single worker job. Each kept entry adds one channel and one link, while a
 * category is added only at the first entry that needs it. The row lists are joined at the end,
 * when the result is taken.
 */
#include "core/m3u/m3u_v3_parser.h"

#include <qcoro/qcorofuture.h>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <iterator>

#include "base/text/search_fold.h"
#include "core/m3u/m3u_stream_reader.h"
#include "core/sync/category_identity.h"
#include "core/sync/name_rules.h"
#include "core/xtream/huge_page_hint.h"
#include "core/xtream/row_id_generator.h"

namespace tavix {

M3uRowBuilder::M3uRowBuilder(QString sourceId, qsizetype expectedRows) : m_sourceId(std::move(sourceId)) {
    if (expectedRows > 0) {
        m_channels.reserve(size_t(expectedRows));
        m_links.reserve(size_t(expectedRows));
        m_seen.reserve(expectedRows);
    }
}

namespace {

constexpr size_t kM3uRowChunk = 8192;

}  // namespace

// Must come before the first push: take() hands a list over without copying only when this one
// chunk is all there is.
template <typename Row>
void M3uRowBuilder::Chunks<Row>::reserve(size_t rows) {
    m_chunks.emplace_back();
    m_chunks.back().reserve(rows);
    adviseHugePages(m_chunks.back().data(), rows * sizeof(Row));
    m_sized = true;
}

// A full chunk is left alone and a new one opened, so rows already stored are not moved while the
// playlist is read. Without a known count, 20000 rows fill two chunks of 8192 and put 3616 in a
// third.
template <typename Row>
void M3uRowBuilder::Chunks<Row>::push(Row&& row) {
    if (m_chunks.empty() || m_chunks.back().size() == m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(kM3uRowChunk);
    }
    m_chunks.back().push_back(std::move(row));
    ++m_size;
}

template <typename Row>
std::vector<Row> M3uRowBuilder::Chunks<Row>::take() {
    // A sized list that got more rows than announced has a second chunk and is joined below like
    // an unsized one.
    if (m_sized && m_chunks.size() == 1) {
        std::vector<Row> rows = std::move(m_chunks.front());
        m_chunks.clear();
        m_size = 0;
        m_sized = false;
        return rows;
    }
    std::vector<Row> rows;
    rows.reserve(m_size);
    adviseHugePages(rows.data(), m_size * sizeof(Row));
    for (std::vector<Row>& chunk : m_chunks) {
        std::move(chunk.begin(), chunk.end(), std::back_inserter(rows));
        // Freed as soon as it is moved: the peak stays near one copy.
        std::vector<Row>().swap(chunk);
    }
    m_chunks.clear();
    m_size = 0;
    m_sized = false;
    return rows;
}

void M3uRowBuilder::add(const M3UEntry& entry) {
    if (entry.streamUrl.isEmpty())
        return;
    // tvgId goes before the address as the key, so two entries with the same tvgId and different
    // addresses give one row, that of the first.
    const QString& key = entry.tvgId.isEmpty() ? entry.streamUrl : entry.tvgId;
    // One hash lookup: the set grows only for a key it did not hold.
    const qsizetype seenBefore = m_seen.size();
    m_seen.insert(key);
    if (m_seen.size() == seenBefore)
        return;
    const QString group = entry.groupTitle.isEmpty() ? QStringLiteral("Uncategorized") : entry.groupTitle;
    // Playlists list a group's items together: the previous item's pair
    // answers most lookups without building a key.
    if (m_lastCategoryId.isNull() || entry.type != m_lastType || group != m_lastGroup) {
        // The type is part of the key, so a group name used by two types becomes two categories.
        const QString pairKey = entry.type + QLatin1Char('\n') + group;
        auto found = m_categoryIds.constFind(pairKey);
        if (found == m_categoryIds.constEnd()) {
            const QString id = canonicalCategoryId(group, m_sourceId, entry.type);
            LocalCategoriesCompanion cat =
                LocalCategoriesCompanion::insert(id, m_sourceId, group, entry.type);
            // Each type counts from 0 on its own: two "live" groups get 0 and 1, and the first
            // group of another type gets 0 again.
            cat.displayOrder = m_nextDisplayOrder[entry.type]++;
            m_result.categories.push_back(std::move(cat));
            found = m_categoryIds.insert(pairKey, id);
        }
        m_lastCategoryId = *found;
        m_lastType = entry.type;
        m_lastGroup = group;
    }
    const QString rawName = entry.rawName.isEmpty() ? entry.name : entry.rawName;
    // The counter rises only for rows that are kept, so skipped entries leave no gaps in the
    // numbering.
    LocalChannelsCompanion c = LocalChannelsCompanion::insert(newRowId(), m_sourceId, key, entry.type,
                                                              rawName, entry.name, m_counter);
    const QString folded = searchFold(entry.name);
    c.searchName = std::optional<QString>(folded);
    if (entry.type == QLatin1String("live"))
        c.liveGroupKey = std::optional<QString>(folded);
    c.year = entry.year ? std::optional<qint64>(*entry.year) : std::nullopt;
    c.quality = entry.quality;
    if (!entry.logo.isEmpty())
        c.sourcePosterUrl = std::optional<QString>(entry.logo);
    if (!entry.tvgId.isEmpty())
        c.tvgId = std::optional<QString>(entry.tvgId);
    c.streamUrl = std::optional<QString>(entry.streamUrl);
    // The link has to be built before the next line, which moves the channel and its id away.
    m_links.push(LocalChannelCategoriesCompanion::insert(c.id.value(), m_lastCategoryId));
    m_channels.push(std::move(c));
    ++m_counter;
}

XtreamV3ParseResult M3uRowBuilder::take() {
    XtreamV3ParseResult result = std::exchange(m_result, XtreamV3ParseResult());
    result.channels = m_channels.take();
    result.links = m_links.take();
    return result;
}

XtreamV3ParseResult M3uV3Parser::parseV3(const QList<M3UEntry>& entries, const QString& sourceId) {
    M3uRowBuilder rows(sourceId, entries.size());
    for (const M3UEntry& entry : entries)
        rows.add(entry);
    return rows.take();
}

// The job owns the bytes, and the reader, warnings and rows all live inside it, so the sink's
// reference to the rows stays valid. finish() must run before the rows are taken, or a last line
// without a line end would be lost.
QCoro::Task<XtreamV3ParseResult> M3uV3Parser::parsePlaylistOnWorker(QByteArray playlist, QString sourceId,
                                                                    int currentYear) {
    auto future = QtConcurrent::run([playlist = std::move(playlist), sourceId, currentYear]() {
        ParseWarnings warnings;
        M3uRowBuilder rows(sourceId);
        M3uStreamReader reader(currentYear, warnings, [&rows](M3UEntry&& entry) { rows.add(entry); });
        reader.feed(playlist);
        reader.finish();
        XtreamV3ParseResult result = rows.take();
        result.warnings = warnings;
        return result;
    });
    co_return co_await future;
}

}  // namespace tavix
