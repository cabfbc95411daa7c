#include "core/xtream/xtream_payload_parser.h"

#include <qcoro/qcorofuture.h>
#include <simdjson.h>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text/search_fold.h"
#include "core/epg/utf8_repair.h"
#include "core/sync/category_identity.h"
#include "core/sync/ingest_bounds.h"
#include "core/sync/name_rules.h"
#include "core/xtream/huge_page_hint.h"
#include "core/xtream/row_id_generator.h"
#include "models/sync_failure.h"

namespace tavix {

namespace {

namespace sj = simdjson;

// A field of a row; a missing key reads as null (a default simdjson element
// points at no document and must never be inspected).
class Element {
public:
    Element() = default;
    explicit Element(sj::dom::element e) : m_present(true), m_e(e) {}
    bool present() const { return m_present; }
    sj::dom::element_type type() const { return m_present ? m_e.type() : sj::dom::element_type::NULL_VALUE; }
    const sj::dom::element& raw() const { return m_e; }

private:
    bool m_present = false;
    sj::dom::element m_e;
};

QString fromView(std::string_view v) {
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

QString numberText(double d) {
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e18) {
        return QString::number(static_cast<qint64>(d));
    }
    return QString::number(d, 'g', 17);
}

// Provider values arrive as text or as numbers; these read either.
QString str(Element e) {
    switch (e.type()) {
        case sj::dom::element_type::NULL_VALUE:
            return QString();
        case sj::dom::element_type::STRING:
            return fromView(std::string_view(e.raw().get_string().value_unsafe()));
        case sj::dom::element_type::INT64:
            return QString::number(e.raw().get_int64().value_unsafe());
        case sj::dom::element_type::UINT64:
            return QString::number(e.raw().get_uint64().value_unsafe());
        case sj::dom::element_type::DOUBLE:
            return numberText(e.raw().get_double().value_unsafe());
        case sj::dom::element_type::BOOL:
            return e.raw().get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
        default:
            return QString::fromStdString(sj::minify(e.raw()));
    }
}

qint64 parseIntText(std::string_view text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    bool ok = false;
    const qint64 n = bytes.toLongLong(&ok, 10);
    return ok ? n : 0;
}

qint64 toInt(Element e) {
    switch (e.type()) {
        case sj::dom::element_type::INT64:
            return e.raw().get_int64().value_unsafe();
        case sj::dom::element_type::UINT64: {
            const uint64_t u = e.raw().get_uint64().value_unsafe();
            return u > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<qint64>(u);
        }
        case sj::dom::element_type::DOUBLE: {
            const double d = e.raw().get_double().value_unsafe();
            return std::isfinite(d) && std::abs(d) < 9.0e18 ? static_cast<qint64>(std::trunc(d)) : 0;
        }
        case sj::dom::element_type::STRING:
            return parseIntText(e.raw().get_string().value_unsafe());
        default:
            return 0;
    }
}

Element field(sj::dom::object row, std::string_view key) {
    sj::dom::element e;
    if (row.at_key(key).get(e) != sj::SUCCESS) {
        return Element();
    }
    return Element(e);
}

bool isNullish(Element e) {
    return e.type() == sj::dom::element_type::NULL_VALUE;
}

std::optional<qint64> optionalInt(Element e) {
    if (isNullish(e)) {
        return std::nullopt;
    }
    const qint64 n = toInt(e);
    return n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

// A rating written as plain digits with an optional fraction ("7.5", "8"),
// read without building a QString: for such text std::from_chars and
// QString::toDouble both give the nearest double. None for any other text.
std::optional<double> plainDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    const size_t whole = i;
    if (whole == 0 || (whole > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        const size_t fraction = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        if (i == fraction) {
            return std::nullopt;
        }
    }
    if (i != text.size() || text.size() > 17) {
        return std::nullopt;
    }
    double d = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return d;
}

std::optional<double> optionalDouble(Element e) {
    double d = 0;
    switch (e.type()) {
        case sj::dom::element_type::INT64:
        case sj::dom::element_type::UINT64:
        case sj::dom::element_type::DOUBLE:
            d = double(e.raw());
            break;
        case sj::dom::element_type::STRING: {
            const std::string_view text = e.raw().get_string().value_unsafe();
            if (const std::optional<double> plain = plainDecimal(text)) {
                d = *plain;
                break;
            }
            bool ok = false;
            d = fromView(text).trimmed().toDouble(&ok);
            if (!ok) {
                return std::nullopt;
            }
            break;
        }
        default:
            return std::nullopt;
    }
    return std::isfinite(d) && d > 0 ? std::optional<double>(d) : std::nullopt;
}

std::optional<QDateTime> unixTimestamp(Element e) {
    qint64 seconds = 0;
    switch (e.type()) {
        case sj::dom::element_type::INT64:
        case sj::dom::element_type::UINT64:
        case sj::dom::element_type::DOUBLE:
        case sj::dom::element_type::STRING:
            seconds = toInt(e);
            break;
        default:
            return std::nullopt;
    }
    if (seconds <= 0 || seconds > 8'000'000'000'000LL) {
        return std::nullopt;
    }
    // UTC: the same instant as a local time (the catalogue stores seconds),
    // without a time-zone lookup per row.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

std::optional<QString> nullableStr(const QString& s) {
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

QString kindName(sj::dom::element_type type) {
    switch (type) {
        case sj::dom::element_type::OBJECT:
            return QStringLiteral("map");
        case sj::dom::element_type::STRING:
            return QStringLiteral("string");
        case sj::dom::element_type::NULL_VALUE:
            return QStringLiteral("null");
        case sj::dom::element_type::BOOL:
            return QStringLiteral("bool");
        case sj::dom::element_type::ARRAY:
            return QStringLiteral("list");
        default:
            return QStringLiteral("number");
    }
}

// The text form of a category id as a byte string: rows are grouped by it,
// and most ids are short enough to need no allocation.
std::string keyOf(Element e) {
    if (e.type() == sj::dom::element_type::STRING) {
        return std::string(std::string_view(e.raw().get_string().value_unsafe()));
    }
    if (e.type() == sj::dom::element_type::NULL_VALUE) {
        return std::string();
    }
    return str(e).toStdString();
}

enum class Pass { Movie, Series, Live };

struct PassKeys {
    const char* type;
    std::string_view idKey;
    std::string_view posterKey;
};

PassKeys keysOf(Pass pass) {
    switch (pass) {
        case Pass::Movie:
            return {"movie", "stream_id", "stream_icon"};
        case Pass::Series:
            return {"series", "series_id", "cover"};
        case Pass::Live:
            return {"live", "stream_id", "stream_icon"};
    }
    return {"live", "stream_id", "stream_icon"};
}

struct Context {
    QString sourceId;
    QString type;  // shared by every row of the pass
    int currentYear = 0;
    qint64 sourceOrder = 0;
    XtreamV3ParseResult* out = nullptr;

    // A name-like text within its bound.
    QString bounded(const QString& text) {
        bool cut = false;
        QString kept = boundedText(text, IngestBounds::kMaxNameBytes, &cut);
        if (cut)
            ++out->warnings.cutTexts;
        return kept;
    }
    // An image address, or none when it is over-long or not http(s).
    std::optional<QString> image(const QString& address) {
        if (address.isEmpty())
            return std::nullopt;
        if (utf8Length(address) > IngestBounds::kMaxAddressBytes) {
            ++out->warnings.longAddresses;
            return std::nullopt;
        }
        if (!isWebImageAddress(address)) {
            ++out->warnings.unsafeImages;
            return std::nullopt;
        }
        return address;
    }
};

// Whether a row's channel keeps an archive: the rule its catalogue row
// (`tvArchive`) is stored with, so the catch-up check asks about a channel the
// catalogue shows as archived.
bool isArchived(Element flag) {
    return toInt(flag) > 0;
}

// The fields a row is read from, found in one walk over its keys instead of
// one search per field. A repeated key keeps its first value, as at_key finds.
struct RowFields {
    Element id;
    Element name;
    Element poster;
    Element rating;
    Element tmdbId;
    Element containerExtension;
    Element added;
    Element lastModified;
    Element epgChannelId;
    Element tvArchive;
    Element tvArchiveDuration;

    RowFields(sj::dom::object row, const PassKeys& keys) {
        for (const sj::dom::key_value_pair field : row) {
            const std::string_view key = field.key;
            Element* slot = nullptr;
            if (key == keys.idKey) {
                slot = &id;
            } else if (key == "name") {
                slot = &name;
            } else if (key == keys.posterKey) {
                slot = &poster;
            } else if (key == "rating") {
                slot = &rating;
            } else if (key == "tmdb_id") {
                slot = &tmdbId;
            } else if (key == "container_extension") {
                slot = &containerExtension;
            } else if (key == "added") {
                slot = &added;
            } else if (key == "last_modified") {
                slot = &lastModified;
            } else if (key == "epg_channel_id") {
                slot = &epgChannelId;
            } else if (key == "tv_archive") {
                slot = &tvArchive;
            } else if (key == "tv_archive_duration") {
                slot = &tvArchiveDuration;
            }
            if (slot && !slot->present())
                *slot = Element(field.value);
        }
    }
};

// Builds the row in place at the end of the result's list.
LocalChannelsCompanion& addRow(Pass pass, const RowFields& row, const QString& idText, qint64 id,
                               const QString& categoryName, Context& ctx) {
    const QString rawName = ctx.bounded(str(row.name));
    const QString cleaned = NameRules::cleanDisplayName(rawName, ctx.currentYear);
    LocalChannelsCompanion& c = ctx.out->channels.emplace_back(LocalChannelsCompanion::insert(
        newRowId(), ctx.sourceId, idText, ctx.type, rawName, cleaned, ctx.sourceOrder++));
    c.xtreamId = std::optional<qint64>(id);
    const QString folded = searchFold(cleaned);
    c.searchName = std::optional<QString>(folded);
    const auto year = NameRules::extractYearFromName(rawName, ctx.currentYear);
    c.year = year ? std::optional<qint64>(*year) : std::nullopt;
    c.sourcePosterUrl = ctx.image(str(row.poster));
    c.sourceRating = optionalDouble(row.rating);
    c.tmdbId = optionalInt(row.tmdbId);
    switch (pass) {
        case Pass::Movie:
            c.quality = NameRules::extractQualityWithFormat(rawName, categoryName);
            c.containerExtension = nullableStr(ctx.bounded(str(row.containerExtension)));
            c.addedAt = unixTimestamp(row.added);
            break;
        case Pass::Series: {
            c.quality = NameRules::extractQualityWithFormat(rawName, categoryName);
            c.addedAt = unixTimestamp(isNullish(row.lastModified) ? row.added : row.lastModified);
            break;
        }
        case Pass::Live: {
            QString tag = NameRules::extractLiveQualityTag(rawName);
            c.quality = tag.isEmpty() ? NameRules::extractQualityWithFormat(rawName, categoryName) : tag;
            c.liveGroupKey = std::optional<QString>(folded);
            c.tvgId = nullableStr(ctx.bounded(str(row.epgChannelId)));
            c.tvArchive = isArchived(row.tvArchive);
            c.tvArchiveDuration = toInt(row.tvArchiveDuration);
            c.addedAt = unixTimestamp(row.added);
            break;
        }
    }
    return c;
}

// See XtreamV3ParseResult::catchupProbeStreamId. `order` holds the category
// keys in the order they first appear; `firstArchived` each one's first
// archived stream id.
std::optional<QString> pickCatchupProbe(const std::vector<std::string>& order,
                                        const std::unordered_map<std::string, QString>& firstArchived) {
    for (const std::string& key : order) {
        const auto found = firstArchived.find(key);
        if (found != firstArchived.end())
            return found->second;
    }
    return std::nullopt;
}

void parsePass(Pass pass, sj::dom::element categories, sj::dom::element streams, Context& ctx) {
    // Rows grouped by their category id as text, in reply order.
    std::unordered_map<std::string, std::vector<sj::dom::object>> groups;
    std::vector<std::string> categoryOrder;
    std::unordered_map<std::string, QString> firstArchived;
    for (sj::dom::element row : sj::dom::array(streams)) {
        sj::dom::object obj;
        if (row.get_object().get(obj) != sj::SUCCESS) {
            continue;
        }
        std::string key = keyOf(field(obj, "category_id"));
        std::vector<sj::dom::object>& group = groups[key];
        if (pass == Pass::Live) {
            if (group.empty())
                categoryOrder.push_back(key);
            if (!firstArchived.count(key) && isArchived(field(obj, "tv_archive"))) {
                const QString stream = str(field(obj, "stream_id"));
                if (!stream.isEmpty())
                    firstArchived.emplace(key, stream);
            }
        }
        group.push_back(obj);
    }
    if (pass == Pass::Live)
        ctx.out->catchupProbeStreamId = pickCatchupProbe(categoryOrder, firstArchived);

    const PassKeys keys = keysOf(pass);
    ctx.type = QLatin1String(keys.type);
    QSet<qint64> seen;
    seen.reserve(qsizetype(sj::dom::array(streams).size()));
    qint64 displayOrder = 0;
    for (sj::dom::element entry : sj::dom::array(categories)) {
        sj::dom::object category;
        if (entry.get_object().get(category) != sj::SUCCESS) {
            continue;
        }
        const std::string id = keyOf(field(category, "category_id"));
        const QString name = ctx.bounded(str(field(category, "category_name")));
        if (id.empty() || name.isEmpty()) {
            continue;
        }
        const auto group = groups.find(id);
        if (group == groups.end() || group->second.empty()) {
            continue;
        }
        const QString categoryId = canonicalCategoryId(name, ctx.sourceId, ctx.type);
        LocalCategoriesCompanion cat =
            LocalCategoriesCompanion::insert(categoryId, ctx.sourceId, name, ctx.type);
        cat.displayOrder = displayOrder;
        ctx.out->categories.push_back(std::move(cat));
        for (const sj::dom::object& object : group->second) {
            const RowFields row(object, keys);
            const QString idText = str(row.id);
            if (idText.isEmpty()) {
                continue;
            }
            const qint64 numericId = toInt(row.id);
            if (numericId == 0) {
                continue;
            }
            // One hash lookup: the set grows only for an id it did not hold.
            const qsizetype seenBefore = seen.size();
            seen.insert(numericId);
            if (seen.size() == seenBefore) {
                continue;
            }
            const LocalChannelsCompanion& channel = addRow(pass, row, idText, numericId, name, ctx);
            ctx.out->links.push_back(LocalChannelCategoriesCompanion::insert(channel.id.value(), categoryId));
        }
        ++displayOrder;
    }
}

// One reply parsed and checked to be a list; the parser owns the document.
struct ParsedList {
    sj::dom::parser parser;
    sj::dom::element root;
};

// Invalid UTF-8 in a listing is repaired (each ill-formed sequence becomes
// U+FFFD) rather than failing the sync: one bad byte in one name should not
// cost the whole catalogue. Structural errors still fail. `repaired` gets the
// number of sequences replaced.
void parseList(ParsedList& into, const QByteArray& body, const QString& action, qint64* repaired = nullptr) {
    QString kind;
    auto error = into.parser.parse(body.constData(), size_t(body.size())).get(into.root);
    if (error == sj::UTF8_ERROR) {
        Utf8Repair repair;
        const QByteArrayView head = repair.process(QByteArrayView(body));
        std::string fixed(head.data(), size_t(head.size()));
        const QByteArrayView tail = repair.finish();
        fixed.append(tail.data(), size_t(tail.size()));
        if (repaired)
            *repaired += repair.replaced();
        error = into.parser.parse(fixed.data(), fixed.size()).get(into.root);
    }
    if (error == sj::UTF8_ERROR) {
        kind = QStringLiteral("body that is not valid UTF-8");
    } else if (error != sj::SUCCESS) {
        kind = QStringLiteral("non-JSON body");
    } else if (into.root.is_array()) {
        return;
    } else {
        kind = kindName(into.root.type());
    }
    throw SyncFailure::provider(
        QStringLiteral("Xtream endpoint \"") + action + QStringLiteral("\" returned a ") + kind +
        QStringLiteral(" instead of a list (provider error or rate-limit). Skipping this "
                       "sync to avoid wiping the catalogue."));
}

}  // namespace

void XtreamPayloadParser::requireList(const QByteArray& body, const QString& action) {
    ParsedList parsed;
    parseList(parsed, body, action);
}

namespace {

// One pass (films, series or live) over its category and stream replies,
// with its own order counter starting at 0; the passes are merged in pass
// order with their counters moved on.
struct PassOutcome {
    XtreamV3ParseResult rows;
    std::exception_ptr error;
};

struct PassInput {
    Pass pass;
    QByteArray categories;
    QByteArray streams;
    QString categoriesAction;
    QString streamsAction;
};

std::array<PassInput, 3> passInputs(const XtreamPayload& payload) {
    return {PassInput{Pass::Movie, payload.vodCategories, payload.vodStreams,
                      QStringLiteral("get_vod_categories"), QStringLiteral("get_vod_streams")},
            PassInput{Pass::Series, payload.seriesCategories, payload.seriesList,
                      QStringLiteral("get_series_categories"), QStringLiteral("get_series")},
            PassInput{Pass::Live, payload.liveCategories, payload.liveStreams,
                      QStringLiteral("get_live_categories"), QStringLiteral("get_live_streams")}};
}

// A pass's two replies, parsed.
struct PassLists {
    ParsedList categories;
    ParsedList streams;
    qint64 repaired = 0;

    explicit PassLists(const PassInput& input) {
        parseList(categories, input.categories, input.categoriesAction, &repaired);
        parseList(streams, input.streams, input.streamsAction, &repaired);
    }
    size_t rows() const { return sj::dom::array(streams.root).size(); }
};

// Sized once: growing a list of companions would move every row built so far.
void reserveRows(XtreamV3ParseResult& result, size_t rows) {
    result.channels.reserve(rows);
    result.links.reserve(rows);
    adviseHugePages(result.channels.data(), rows * sizeof(LocalChannelsCompanion));
    adviseHugePages(result.links.data(), rows * sizeof(LocalChannelCategoriesCompanion));
}

std::shared_ptr<PassOutcome> runPass(const PassInput& input, const QString& sourceId, int currentYear) {
    auto outcome = std::make_shared<PassOutcome>();
    try {
        PassLists lists(input);
        outcome->rows.warnings.repairedText += lists.repaired;
        reserveRows(outcome->rows, lists.rows());
        Context ctx{sourceId, QString(), currentYear, 0, &outcome->rows};
        parsePass(input.pass, lists.categories.root, lists.streams.root, ctx);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    return outcome;
}

// The passes in order; the first failing reply (in reply order) fails the
// whole catalogue, so a bad one writes nothing.
XtreamV3ParseResult merge(std::array<std::shared_ptr<PassOutcome>, 3> passes) {
    for (const auto& pass : passes) {
        if (pass->error)
            std::rethrow_exception(pass->error);
    }
    size_t channels = 0;
    size_t categories = 0;
    for (const auto& pass : passes) {
        channels += pass->rows.channels.size();
        categories += pass->rows.categories.size();
    }
    XtreamV3ParseResult result = std::move(passes[0]->rows);
    result.channels.reserve(channels);
    result.links.reserve(channels);
    result.categories.reserve(categories);
    qint64 order = qint64(result.channels.size());
    for (size_t i = 1; i < passes.size(); ++i) {
        XtreamV3ParseResult& rows = passes[i]->rows;
        for (LocalChannelsCompanion& channel : rows.channels) {
            channel.sourceOrder = channel.sourceOrder.value() + order;
            result.channels.push_back(std::move(channel));
        }
        order += qint64(rows.channels.size());
        std::move(rows.links.begin(), rows.links.end(), std::back_inserter(result.links));
        std::move(rows.categories.begin(), rows.categories.end(), std::back_inserter(result.categories));
        result.warnings += rows.warnings;
        if (rows.catchupProbeStreamId)
            result.catchupProbeStreamId = std::move(rows.catchupProbeStreamId);
        rows = XtreamV3ParseResult();
    }
    return result;
}

}  // namespace

XtreamV3ParseResult XtreamPayloadParser::parseV3(const XtreamPayload& payload, const QString& sourceId,
                                                 int currentYear) {
    // On one thread the passes write into one result, sized once from the
    // three stream lists, so no row is moved into a merged list afterwards.
    // Every reply is parsed first, in reply order: the first failing one
    // fails the whole catalogue, as in merge().
    const auto inputs = passInputs(payload);
    std::array<std::unique_ptr<PassLists>, 3> lists;
    size_t rows = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        lists[i] = std::make_unique<PassLists>(inputs[i]);
        rows += lists[i]->rows();
    }
    XtreamV3ParseResult result;
    reserveRows(result, rows);
    for (size_t i = 0; i < inputs.size(); ++i) {
        result.warnings.repairedText += lists[i]->repaired;
        // Each pass counts on from the rows of the passes before it.
        Context ctx{sourceId, QString(), currentYear, qint64(result.channels.size()), &result};
        parsePass(inputs[i].pass, lists[i]->categories.root, lists[i]->streams.root, ctx);
        lists[i].reset();
    }
    return result;
}

QCoro::Task<XtreamV3ParseResult> XtreamPayloadParser::parseV3OnWorker(XtreamPayload payload, QString sourceId,
                                                                      int currentYear) {
    // The three passes share nothing, so they run side by side; the results
    // travel as shared pointers because a future hands out copies.
    auto inputs = passInputs(payload);
    payload = XtreamPayload();
    std::array<QFuture<std::shared_ptr<PassOutcome>>, 3> futures;
    for (size_t i = 0; i < inputs.size(); ++i) {
        futures[i] = QtConcurrent::run([input = std::move(inputs[i]), sourceId, currentYear]() {
            return runPass(input, sourceId, currentYear);
        });
    }
    std::array<std::shared_ptr<PassOutcome>, 3> passes;
    for (size_t i = 0; i < futures.size(); ++i)
        passes[i] = co_await futures[i];
    auto merged = QtConcurrent::run([passes]() {
        auto outcome = std::make_shared<PassOutcome>();
        try {
            outcome->rows = merge(passes);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    passes = {};
    std::shared_ptr<PassOutcome> outcome = co_await merged;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(outcome->rows);
}

}  // namespace tavix
