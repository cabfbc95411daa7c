#include "core/catchup/catchup_texts.h"

#include <QCoreApplication>

namespace tavix::catchup_texts {

QString daysOfReplay(int days) {
    //% "%1 days of replay"
    return qtTrId("catchup_days_of_replay").arg(days);
}

QString replay() {
    //% "Replay"
    return qtTrId("catchup_replay");
}

}  // namespace tavix::catchup_texts
