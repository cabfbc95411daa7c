/*
 * Builds an XMLTV guide from a spec and hands it out in pieces, so that a large guide need not be
 * held in memory. write() puts out all channels, then the programmes channel by channel, through
 * one buffer that is passed on when full; generate() joins the pieces. Ids and titles depend on
 * the indices and the accents flag alone, so a caller can work out what a parsed guide should
 * contain.
 */
#include "fakes/guide/xmltv_generator.h"

namespace tavix::fakes {

namespace {

constexpr qsizetype kPieceBytes = 64 * 1024;

const char* const kTitleWords[] = {"Journal",      "Météo",    "Cinéma",     "Série",
                                   "Documentaire", "Sport",    "Musique",    "Enquête",
                                   "Découverte",   "Magazine", "Feuilleton", "Émission"};

// Expects a UTC time and a zone written as a sign and four digits. 12:00 UTC with "+0200" reads
// 14:00 +0200; "-0330" gives -(3 * 60 + 30) = -210 minutes.
QByteArray xmltvTime(const QDateTime& utc, const QString& zone) {
    // The zone's own wall-clock time, so that the instant stays the same.
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    const int minutes = sign * (zone.mid(1, 2).toInt() * 60 + zone.mid(3, 2).toInt());
    return utc.addSecs(minutes * 60).toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + ' ' +
           zone.toLatin1();
}

}  // namespace

QString XmltvGenerator::channelId(int channel) {
    return QStringLiteral("ch%1.fr").arg(channel);
}

// The word goes round the 12 entries of kTitleWords, so the 12 must match that array: channel 1,
// programme 12 takes entry 1 and gives "Météo 1-12".
QString XmltvGenerator::title(int channel, int programme, bool accents) {
    const QString word =
        accents ? QString::fromUtf8(kTitleWords[(channel + programme) % 12]) : QStringLiteral("Show");
    return QStringLiteral("%1 %2-%3").arg(word).arg(channel).arg(programme);
}

void XmltvGenerator::write(const XmltvGuideSpec& spec, const std::function<void(QByteArrayView piece)>& out) {
    QByteArray buffer;
    buffer.reserve(kPieceBytes + 4096);
    // Called after each whole element, so no piece ends inside one. The piece is a view of the
    // buffer, which is cleared right after: the receiver must copy what it keeps.
    auto flush = [&](bool force) {
        if (force || buffer.size() >= kPieceBytes) {
            if (!buffer.isEmpty())
                out(buffer);
            buffer.clear();
        }
    };
    buffer +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
        "<tv generator-info-name=\"tavix-test\">\n";
    for (int c = 0; c < spec.channels; ++c) {
        buffer += "  <channel id=\"" + channelId(c).toUtf8() + "\"><display-name>Chaîne " +
                  QByteArray::number(c) + "</display-name><icon src=\"http://img.example/" +
                  QByteArray::number(c) + ".png\"/></channel>\n";
        flush(false);
    }
    for (int c = 0; c < spec.channels; ++c) {
        const QByteArray channel = channelId(c).toUtf8();
        for (int p = 0; p < spec.programmesPerChannel; ++p) {
            // Programmes follow without gaps: at 30 minutes each, number 3 starts 90 minutes after
            // firstStart, just as number 2 stops. The qint64 keeps the product from overflowing an
            // int.
            const QDateTime start = spec.firstStart.addSecs(qint64(p) * spec.programmeMinutes * 60);
            const QDateTime stop = start.addSecs(qint64(spec.programmeMinutes) * 60);
            buffer += "  <programme start=\"" + xmltvTime(start, spec.zone) + "\" stop=\"" +
                      xmltvTime(stop, spec.zone) + "\" channel=\"" + channel + "\">\n";
            const QByteArray titleText = title(c, p, spec.accents).toUtf8();
            if (spec.entitiesAndCdata) {
                // Mixes an entity and a CDATA section in one text; a parser should read the title
                // followed by " & <co>".
                buffer += "    <title lang=\"fr\">" + titleText + " &amp; <![CDATA[<co>]]></title>\n";
            } else {
                buffer += "    <title lang=\"fr\">" + titleText + "</title>\n";
            }
            buffer += "    <title lang=\"en\">Show " + QByteArray::number(c) + "-" + QByteArray::number(p) +
                      "</title>\n";
            if (spec.descriptions) {
                buffer += "    <desc lang=\"fr\">Épisode " + QByteArray::number(p) +
                          " : une présentation détaillée du programme, avec les invités, le résumé et les "
                          "thèmes abordés ce jour-là.</desc>\n";
            }
            buffer += "    <category lang=\"fr\">Divertissement</category>\n  </programme>\n";
            flush(false);
        }
    }
    buffer += "</tv>\n";
    // Sends the rest, however short; for a small guide this is the only piece.
    flush(true);
}

QByteArray XmltvGenerator::generate(const XmltvGuideSpec& spec) {
    QByteArray document;
    write(spec, [&document](QByteArrayView piece) { document.append(piece); });
    return document;
}

}  // namespace tavix::fakes
