#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/epg/xmltv_parsed_epg.h"
#include "data/local/tables/local_epg_programs_companion.h"

namespace tavix {

// Reads an XMLTV guide as a stream of XML events (expat) and turns each
// complete programme into a `local_epg_programs` row; everything else but the
// count of channels is skipped without being kept. The document can be fed in
// pieces of any size, so the caller never holds it whole.
//
// Input is taken as UTF-8 whatever the document declares; ill-formed
// sequences become U+FFFD. Entity declarations are refused (a document type
// may only name an outside definition, which is never fetched), which keeps
// entity expansion out of reach of a hostile guide.
//
// One parser reads one document on one thread; feed() and finish() throw
// EpgFormatError, after which the parser takes nothing more.
class XmltvParser {
public:
    static constexpr auto kPreferredLanguage = "fr";
    static constexpr auto kRootError = "malformed XMLTV: expected root element <tv>";

    using ProgramSink = std::function<void(LocalEpgProgramsCompanion&& program)>;

    XmltvParser(QString sourceId, ProgramSink sink);
    ~XmltvParser();
    XmltvParser(const XmltvParser&) = delete;
    XmltvParser& operator=(const XmltvParser&) = delete;

    void feed(QByteArrayView piece);
    // Ends the document; fails when it is incomplete or had no root element.
    void finish();

    // Channel elements met outside programmes.
    qint64 channelCount() const;
    // Rows handed to the sink.
    qint64 programmeCount() const;

    // The whole of `document` at once.
    static XmltvParsedEpg parse(const QByteArray& document, const QString& sourceId);
    // The same on a worker thread; the document is shared, not copied.
    static QCoro::Task<XmltvParsedEpg> parseAsync(QByteArray document, QString sourceId);

    // The stable id of a programme: a version-5 UUID of "tavix:epg:" + source
    // + ":" + channel + ":" + the start in epoch milliseconds.
    static QString programId(const QString& sourceId, const QString& channel, qint64 startMs);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tavix
