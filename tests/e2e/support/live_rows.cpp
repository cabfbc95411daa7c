/*
 * Rebuilds the live channel rows by reading the catalogue's SQLite file one value at a time. Each
 * channel is found by its offset in a fixed order and its columns come from separate queries; its
 * tvg id then selects the guide programme on air. An empty text also means "no such row", so the
 * id is read first and decides whether the other columns are read at all. The rows agree with each
 * other only while nothing rewrites the file between the queries.
 */
#include "support/live_rows.h"

#include <QDateTime>

#include "models/channel_epg.h"
#include "models/epg_program.h"
#include "support/in_process_app.h"

namespace tavix::e2e {

namespace {

// A programme counts from its start up to, but not including, its end: at 10:00 the one from 9:00
// to 10:00 is over and the one from 10:00 is on. Where several overlap, the latest start wins.
std::optional<ChannelEpg> programmeOnAir(const QString& catalogueFile, const QString& sourceId,
                                         const QString& tvgId) {
    if (tvgId.isEmpty())
        return std::nullopt;
    // Ids written by the sync; the test reads its own file.
    const QByteArray where = QStringLiteral(
                                 " FROM local_epg_programs WHERE source_id = '%1' AND tvg_id = '%2' AND "
                                 "start_time <= %3 AND end_time > %3 ORDER BY start_time DESC LIMIT 1")
                                 .arg(QString(sourceId).replace(QLatin1Char('\''), QStringLiteral("''")),
                                      QString(tvgId).replace(QLatin1Char('\''), QStringLiteral("''")))
                                 .arg(QDateTime::currentSecsSinceEpoch())
                                 .toUtf8();
    // The current second is already fixed in `where`, so every column is looked up for the same
    // moment.
    const auto value = [&](const char* column) {
        return InProcessApp::firstDatabaseValue(catalogueFile,
                                                (QByteArray("SELECT ") + column + where).constData());
    };
    const QString id = value("id");
    if (id.isEmpty())
        return std::nullopt;
    return ChannelEpg(
        EpgProgram({.id = id,
                    .tvgId = tvgId,
                    .title = value("title"),
                    .startTime = QDateTime::fromSecsSinceEpoch(value("start_time").toLongLong()),
                    .endTime = QDateTime::fromSecsSinceEpoch(value("end_time").toLongLong()),
                    .sourceId = sourceId,
                    .createdAt = QDateTime::currentDateTimeUtc()}),
        {});
}

}  // namespace

QList<Channel> syncedLiveRows(const QString& catalogueFile) {
    QList<Channel> rows;
    // With three live rows, offsets 0, 1 and 2 each add one and offset 3 finds no id, which ends
    // the loop. The id in the ordering breaks ties of source_order, so an offset means the same
    // row in each query.
    for (int i = 0;; ++i) {
        const auto value = [&](const char* column) {
            const QByteArray sql = QByteArray("SELECT ") + column +
                                   " FROM local_channels WHERE type = 'live' ORDER BY source_order, id "
                                   "LIMIT 1 OFFSET " +
                                   QByteArray::number(i);
            return InProcessApp::firstDatabaseValue(catalogueFile, sql.constData());
        };
        const QString id = value("id");
        if (id.isEmpty())
            return rows;
        const QString sourceId = value("source_id");
        const QString tvgId = value("tvg_id");
        rows << Channel(id, sourceId, value("cleaned_name"), QString(), QStringLiteral("live"),
                        QDateTime::currentDateTimeUtc(),
                        Channel::Details{.tvgId = tvgId.isEmpty() ? std::nullopt : std::optional(tvgId),
                                         .xtreamId = value("xtream_id").toLongLong(),
                                         .tvArchive = value("tv_archive").toInt() == 1,
                                         .epg = programmeOnAir(catalogueFile, sourceId, tvgId)});
    }
}

}  // namespace tavix::e2e
