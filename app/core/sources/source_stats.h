#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace tavix {

// How many catalogue rows of each type a source has on this device.
struct SourceStats {
    qint64 total = 0;
    qint64 movie = 0;
    qint64 series = 0;
    qint64 live = 0;

    // From a type breakdown of the channel repository; absent keys count 0.
    static SourceStats fromBreakdown(const QList<std::pair<QString, qint64>>& breakdown);

    bool operator==(const SourceStats&) const = default;
};

}  // namespace tavix
