#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

#include "core/m3u/m3u_entry.h"
#include "core/xtream/xtream_v3_parse_result.h"

namespace tavix {

// Builds the catalogue rows of a playlist one entry at a time, so that the
// entries need never be held together.
class M3uRowBuilder {
public:
    // `expectedRows`, when known, sizes the row lists once up front.
    explicit M3uRowBuilder(QString sourceId, qsizetype expectedRows = 0);

    void add(const M3UEntry& entry);
    qint64 rowCount() const { return m_counter; }
    // The rows so far; the builder is left empty.
    XtreamV3ParseResult take();

private:
    // Rows gathered in fixed chunks and moved into one list of the exact size
    // at the end, a chunk at a time: a list grown as rows come would hold its
    // old and its new copy at once each time it grows. When the count is
    // known up front, one list of that size takes every row and is handed
    // over as it is.
    template <typename Row>
    class Chunks {
    public:
        void reserve(size_t rows);
        void push(Row&& row);
        std::vector<Row> take();

    private:
        std::vector<std::vector<Row>> m_chunks;
        size_t m_size = 0;
        bool m_sized = false;
    };

    QString m_sourceId;
    XtreamV3ParseResult m_result;
    Chunks<LocalChannelsCompanion> m_channels;
    Chunks<LocalChannelCategoriesCompanion> m_links;
    QSet<QString> m_seen;
    QHash<QString, QString> m_categoryIds;  // type + '\n' + group → id
    QHash<QString, qint64> m_nextDisplayOrder;
    qint64 m_counter = 0;
    QString m_lastCategoryId;
    QString m_lastType;
    QString m_lastGroup;
};

// Turns playlist entries into the catalogue rows the Xtream parser produces;
// every row keeps its playable address.
class M3uV3Parser {
public:
    static XtreamV3ParseResult parseV3(const QList<M3UEntry>& entries, const QString& sourceId);

    // Reading and row building together on a worker, from the playlist's
    // bytes as downloaded (see M3UParser::parse); the reader's warnings come
    // with the rows.
    static QCoro::Task<XtreamV3ParseResult> parsePlaylistOnWorker(QByteArray playlist, QString sourceId,
                                                                  int currentYear);
};

}  // namespace tavix
