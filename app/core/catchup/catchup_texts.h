#pragma once

#include <QString>

namespace tavix::catchup_texts {

// "30 days of replay".
QString daysOfReplay(int days);
// "Replay".
QString replay();

}  // namespace tavix::catchup_texts
