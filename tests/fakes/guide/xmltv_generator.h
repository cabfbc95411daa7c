#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>

namespace tavix::fakes {

// What a generated XMLTV guide holds: `channels` channels ("ch<N>.fr"), each
// with `programmesPerChannel` back-to-back programmes of `programmeMinutes`
// from `firstStart`, written with the zone `zone` ("+0000", "+0200", ...).
// Deterministic for a given spec.
struct XmltvGuideSpec {
    int channels = 10;
    int programmesPerChannel = 10;
    QDateTime firstStart = QDateTime(QDate(2026, 1, 5), QTime(6, 0), Qt::UTC);
    int programmeMinutes = 30;
    QString zone = QStringLiteral("+0000");
    // Accented titles and descriptions in French and English.
    bool accents = true;
    // Titles written with an entity and a CDATA section.
    bool entitiesAndCdata = false;
    // A description per programme (about 150 bytes).
    bool descriptions = true;
};

// Writes XMLTV guides for tests and benchmarks, whole or piece by piece.
class XmltvGenerator {
public:
    // The guide in pieces of about 64 KiB, so that a benchmark never holds
    // a large guide whole.
    static void write(const XmltvGuideSpec& spec, const std::function<void(QByteArrayView piece)>& out);
    static QByteArray generate(const XmltvGuideSpec& spec);

    static QString channelId(int channel);
    // The title a programme gets (its French title when accents are on).
    static QString title(int channel, int programme, bool accents);
    static qint64 programmeCount(const XmltvGuideSpec& spec) {
        return qint64(spec.channels) * spec.programmesPerChannel;
    }
};

}  // namespace tavix::fakes
