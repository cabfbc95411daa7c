#pragma once

#include <QDateTime>
#include <QList>

#include <qcoro/qcorotask.h>

#include "data/local/tables/local_epg_program.h"
#include "models/channel.h"
#include "models/epg_program.h"

namespace tavix {

class Clock;
class LocalEpgRepository;

// Attaches the programme on air and the next one from the local guide to
// every live channel with a guide channel id, with one repository call for
// the whole list. Same length and order; channels that gain nothing pass
// through as they are, and when nothing is found the list itself comes back.
// A repository failure fails the task.
QCoro::Task<QList<Channel>> hydrateLiveEpg(QList<Channel> channels, const LocalEpgRepository& repository,
                                           const Clock& clock);

// A stored guide row as the screens' programme record, created at `createdAt`.
EpgProgram epgProgramFromLocal(const LocalEpgProgram& row, const QDateTime& createdAt);

}  // namespace tavix
