/*
 * Turns an XMLTV document, fed in pieces, into programme rows handed one at a time to a sink.
 * feed() passes each piece through Utf8Repair and on to expat, whose callbacks run inside that
 * call and move the flags in State: root seen, in a programme, collecting a text, skipping a
 * subtree. The end tag of a programme builds its row and calls the sink on the same thread.
 * Callbacks record an error and stop expat; parsePiece() throws it once XML_Parse has returned.
 * finish() must follow the last feed(), since it tells expat that the document is complete.
 */
#include "core/epg/xmltv_parser.h"

#include <expat.h>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorofuture.h>

#include "core/epg/epg_format_error.h"
#include "core/epg/utf8_repair.h"
#include "core/epg/xmltv_time.h"
#include "core/sync/category_identity.h"
#include "core/sync/ingest_bounds.h"

namespace tavix {

namespace {

// After the first ":" that is not the name's first character.
const char* localName(const char* name) {
    // The search starts at the second character, so "x:tv" gives "tv" while ":tv" stays whole. The
    // test of name[0] keeps name + 1 inside an empty string.
    const char* colon = name[0] ? std::strchr(name + 1, ':') : nullptr;
    return colon ? colon + 1 : name;
}

bool named(const char* name, const char* local) {
    return std::strcmp(localName(name), local) == 0;
}

// The value of the first attribute with this local name.
const char* attribute(const char** attributes, const char* local) {
    // Expat passes names and values alternately in one array that ends with a null pointer, hence
    // the step of two.
    for (const char** a = attributes; a && *a; a += 2) {
        if (named(a[0], local))
            return a[1];
    }
    return nullptr;
}

struct LangText {
    std::optional<QString> lang;
    QString text;
};

// The preferred language first, then a text without language, then the first.
std::optional<QString> pickLangText(const std::vector<LangText>& texts) {
    if (texts.empty())
        return std::nullopt;
    const QLatin1String preferred(XmltvParser::kPreferredLanguage);
    // The whole tag is compared, ignoring case: "FR" matches, "fr-FR" does not. An empty lang
    // attribute counts as no language in the next pass.
    for (const LangText& entry : texts) {
        if (entry.lang && entry.lang->toLower() == preferred)
            return entry.text;
    }
    for (const LangText& entry : texts) {
        if (!entry.lang || entry.lang->isEmpty())
            return entry.text;
    }
    return texts.front().text;
}

}  // namespace

// Everything the expat callbacks share. They receive its address as user data, so it must stay at
// one place for as long as the parser exists.
struct XmltvParser::State {
    XML_Parser parser = nullptr;
    QString sourceId;
    ProgramSink sink;
    Utf8Repair repair;

    bool rootSeen = false;
    // Set by a successful finish() and by raise(); from then on feed() and finish() refuse to run.
    bool finished = false;
    // Depth inside an element whose content is ignored; 0 when reading.
    int skipDepth = 0;

    bool inProgramme = false;
    // Copies, because expat's attribute strings are valid only during the start callback, while
    // the row is built at the end tag.
    std::optional<std::string> channel;
    std::optional<std::string> start;
    std::optional<std::string> stop;
    std::vector<LangText> titles;
    std::vector<LangText> descriptions;

    bool collecting = false;
    // The bound of the text being collected (titles and descriptions differ).
    qsizetype collectLimit = 0;
    // Points at `titles` or `descriptions` of this same State while collecting, and is null
    // otherwise.
    std::vector<LangText>* collectInto = nullptr;
    std::optional<QString> collectLang;
    std::string buffer;

    qint64 channelCount = 0;
    qint64 programmeCount = 0;

    std::optional<QString> failure;

    void fail(const QString& message) {
        // The first message wins: expat may still deliver a few callbacks after a stop, and a
        // later failure must not hide the cause.
        if (!failure)
            failure = message;
        // XML_FALSE makes the stop final rather than a pause, so XML_Parse returns an error and
        // parsePiece() reaches raise().
        XML_StopParser(parser, XML_FALSE);
    }

    void openProgramme(const char** attributes) {
        inProgramme = true;
        auto take = [attributes](const char* local) -> std::optional<std::string> {
            const char* value = attribute(attributes, local);
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
        channel = take("channel");
        start = take("start");
        stop = take("stop");
        // Texts of the programme before must not leak into this one, and buildRow() leaves them in
        // place.
        titles.clear();
        descriptions.clear();
    }

    void startCollecting(std::vector<LangText>* into, const char** attributes, qsizetype limit) {
        collecting = true;
        collectInto = into;
        collectLimit = limit;
        const char* lang = attribute(attributes, "lang");
        collectLang = lang ? std::optional<QString>(QString::fromUtf8(lang)) : std::nullopt;
        buffer.clear();
        // The text handler is installed just for the span of a title or description, so expat
        // makes no callback for text elsewhere.
        XML_SetCharacterDataHandler(parser, &State::onText);
    }

    void stopCollecting() {
        // Cut at a character boundary; what lies beyond was never kept.
        QByteArrayView text(buffer.data(), qsizetype(buffer.size()));
        // Trimmed before the cut so that leading white space does not use up the limit, and again
        // after it because the cut may end on a space.
        text = text.trimmed();
        text = text.first(utf8CutLength(text, collectLimit));
        collectInto->push_back(LangText{collectLang, QString::fromUtf8(text).trimmed()});
        collecting = false;
        collectInto = nullptr;
        XML_SetCharacterDataHandler(parser, nullptr);
    }

    void closeProgramme() {
        inProgramme = false;
        std::optional<LocalEpgProgramsCompanion> row = buildRow();
        // An incomplete programme is dropped without an error and is not counted; the read goes
        // on.
        if (!row)
            return;
        ++programmeCount;
        // An exception must not unwind through expat's C frames, so it is turned into a recorded
        // failure here.
        try {
            sink(std::move(*row));
        } catch (const std::exception& error) {
            fail(QStringLiteral("malformed XMLTV: ") + QString::fromUtf8(error.what()));
        }
    }

    std::optional<LocalEpgProgramsCompanion> buildRow() const {
        // A missing attribute and an empty one are treated alike: without channel, start and stop
        // there is no row. Unreadable times and an empty chosen title drop it as well.
        if (!channel || channel->empty() || !start || start->empty() || !stop || stop->empty())
            return std::nullopt;
        const std::optional<qint64> startMs = parseXmltvTimeMs(QByteArrayView(*start));
        const std::optional<qint64> stopMs = parseXmltvTimeMs(QByteArrayView(*stop));
        if (!startMs || !stopMs)
            return std::nullopt;
        const std::optional<QString> title = pickLangText(titles);
        if (!title || title->isEmpty())
            return std::nullopt;
        const QString tvgId = QString::fromStdString(*channel);
        LocalEpgProgramsCompanion row = LocalEpgProgramsCompanion::insert(
            XmltvParser::programId(sourceId, tvgId, *startMs), sourceId, tvgId, *title,
            QDateTime::fromMSecsSinceEpoch(*startMs, Qt::UTC),
            QDateTime::fromMSecsSinceEpoch(*stopMs, Qt::UTC));
        const std::optional<QString> description = pickLangText(descriptions);
        // An empty description is left unset in the row rather than stored as an empty text.
        if (description && !description->isEmpty())
            row.description = std::optional<QString>(*description);
        return row;
    }

    static void XMLCALL onStart(void* data, const char* name, const char** attributes) {
        auto* self = static_cast<State*>(data);
        // This test comes first so that nothing inside an ignored element is interpreted. For a
        // channel holding one display-name the depth goes 1, 2, 1, 0, and reading resumes after
        // the channel's end tag.
        if (self->skipDepth > 0) {
            ++self->skipDepth;
            return;
        }
        if (!self->rootSeen) {
            // The root sets no other flag, so its end tag matches no branch in onEnd() and changes
            // nothing.
            self->rootSeen = true;
            if (!named(name, "tv"))
                self->fail(QString::fromLatin1(kRootError));
            return;
        }
        if (self->collecting) {
            // Text inside a nested element does not belong to the title.
            self->skipDepth = 1;
            return;
        }
        if (self->inProgramme) {
            if (named(name, "title"))
                self->startCollecting(&self->titles, attributes, IngestBounds::kMaxNameBytes);
            else if (named(name, "desc"))
                self->startCollecting(&self->descriptions, attributes, IngestBounds::kMaxDescriptionBytes);
            else
                self->skipDepth = 1;
            return;
        }
        if (named(name, "channel")) {
            ++self->channelCount;
            self->skipDepth = 1;
        } else if (named(name, "programme")) {
            self->openProgramme(attributes);
        } else {
            self->skipDepth = 1;
        }
    }

    static void XMLCALL onEnd(void* data, const char*) {
        auto* self = static_cast<State*>(data);
        // The order mirrors the nesting, innermost first: a skipped element, then the text being
        // collected, then the programme around it.
        if (self->skipDepth > 0) {
            --self->skipDepth;
        } else if (self->collecting) {
            self->stopCollecting();
        } else if (self->inProgramme) {
            self->closeProgramme();
        }
    }

    static void XMLCALL onText(void* data, const char* text, int length) {
        auto* self = static_cast<State*>(data);
        if (!self->collecting || self->skipDepth != 0)
            return;
        // Room for the white space the trim removes; a text past its bound
        // is not kept, however long the document makes it.
        const size_t room = size_t(self->collectLimit) + 4096;
        // Expat may deliver one text in several runs, so they are appended. With a limit of 100
        // the room is 4196 bytes; if 4190 are held, a run of 20 adds 6.
        if (self->buffer.size() < room)
            self->buffer.append(text, qMin(size_t(length), room - self->buffer.size()));
    }

    // Any entity declaration, internal or naming an outside file, ends the
    // read: a guide needs none, and refusing them rules out expansion bombs.
    static void XMLCALL onEntityDeclaration(void* data, const char*, int, const char*, int, const char*,
                                            const char*, const char*, const char*) {
        static_cast<State*>(data)->fail(
            QStringLiteral("malformed XMLTV: entity declarations are not allowed"));
    }

    void parsePiece(const char* data, qsizetype size, bool isFinal) {
        constexpr qsizetype kMaxPiece = 1 << 30;
        // The body runs once even for size 0, which finish() relies on to send the final mark when
        // no bytes remain. Larger input is split because XML_Parse takes an int length, and only
        // the last part may be final.
        do {
            const qsizetype length = qMin(size, kMaxPiece);
            const XML_Status status =
                XML_Parse(parser, data, int(length), isFinal && length == size ? XML_TRUE : XML_FALSE);
            if (status != XML_STATUS_OK)
                raise();
            data += length;
            size -= length;
        } while (size > 0);
    }

    [[noreturn]] void raise() {
        finished = true;
        // A recorded failure goes first, since expat's own code would merely say that parsing was
        // aborted.
        if (failure)
            throw EpgFormatError(*failure);
        const XML_Error code = XML_GetErrorCode(parser);
        // An empty document gets the same message as one with a wrong root.
        if (code == XML_ERROR_NO_ELEMENTS && !rootSeen)
            throw EpgFormatError(QString::fromLatin1(kRootError));
        throw EpgFormatError(QStringLiteral("%1 at line %2, column %3")
                                 .arg(QString::fromUtf8(XML_ErrorString(code)))
                                 .arg(XML_GetCurrentLineNumber(parser))
                                 .arg(XML_GetCurrentColumnNumber(parser)));
    }
};

XmltvParser::XmltvParser(QString sourceId, ProgramSink sink) : m_state(std::make_unique<State>()) {
    // The given encoding overrides the document's own declaration.
    m_state->parser = XML_ParserCreate("UTF-8");
    if (!m_state->parser)
        throw EpgFormatError(QStringLiteral("malformed XMLTV: cannot create the XML reader"));
    m_state->sourceId = std::move(sourceId);
    m_state->sink = std::move(sink);
    // The sink and source id are already in place, as the first feed() can lead straight to a row.
    XML_SetUserData(m_state->parser, m_state.get());
    XML_SetElementHandler(m_state->parser, &State::onStart, &State::onEnd);
    XML_SetEntityDeclHandler(m_state->parser, &State::onEntityDeclaration);
    XML_SetParamEntityParsing(m_state->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmltvParser::~XmltvParser() {
    if (m_state->parser)
        XML_ParserFree(m_state->parser);
}

void XmltvParser::feed(QByteArrayView piece) {
    if (m_state->finished)
        throw EpgFormatError(QStringLiteral("malformed XMLTV: the document has ended"));
    const QByteArrayView repaired = m_state->repair.process(piece);
    m_state->parsePiece(repaired.data(), repaired.size(), false);
}

void XmltvParser::finish() {
    if (m_state->finished)
        throw EpgFormatError(QStringLiteral("malformed XMLTV: the document has ended"));
    // A character cut off by the end of the input becomes U+FFFD here and still has to pass
    // through expat before the document closes.
    const QByteArrayView rest = m_state->repair.finish();
    m_state->parsePiece(rest.data(), rest.size(), true);
    m_state->finished = true;
    if (!m_state->rootSeen)
        throw EpgFormatError(QString::fromLatin1(kRootError));
}

qint64 XmltvParser::channelCount() const {
    return m_state->channelCount;
}

qint64 XmltvParser::programmeCount() const {
    return m_state->programmeCount;
}

XmltvParsedEpg XmltvParser::parse(const QByteArray& document, const QString& sourceId) {
    XmltvParsedEpg result;
    XmltvParser parser(sourceId, [&result](LocalEpgProgramsCompanion&& program) {
        result.programs.push_back(std::move(program));
    });
    parser.feed(document);
    parser.finish();
    result.channelCount = parser.channelCount();
    result.programmeCount = qint64(result.programs.size());
    return result;
}

QCoro::Task<XmltvParsedEpg> XmltvParser::parseAsync(QByteArray document, QString sourceId) {
    struct Outcome {
        XmltvParsedEpg parsed;
        std::optional<QString> error;
    };
    // Only QException crosses QtConcurrent's thread boundary intact; the
    // error travels as text and is raised again here.
    auto future = QtConcurrent::run([document, sourceId] {
        Outcome outcome;
        try {
            outcome.parsed = parse(document, sourceId);
        } catch (const std::exception& error) {
            outcome.error = QString::fromUtf8(error.what());
        }
        return outcome;
    });
    // The worker has its own handles to the document and id, so it does not depend on the caller's
    // copies. Any std::exception from it surfaces here as EpgFormatError.
    Outcome outcome = co_await future;
    if (outcome.error)
        throw EpgFormatError(*outcome.error);
    co_return std::move(outcome.parsed);
}

// Title and stop time take no part, so a programme whose title is corrected keeps its id, while
// one moved to another start gets a new one.
QString XmltvParser::programId(const QString& sourceId, const QString& channel, qint64 startMs) {
    QByteArray name;
    name.reserve(16 + sourceId.size() + channel.size() * 2 + 16);
    name.append("tavix:epg:").append(sourceId.toUtf8()).append(':').append(channel.toUtf8()).append(':');
    name.append(QByteArray::number(startMs));
    return QUuid::createUuidV5(catalogueIdNamespace(), name).toString(QUuid::WithoutBraces);
}

}  // namespace tavix
