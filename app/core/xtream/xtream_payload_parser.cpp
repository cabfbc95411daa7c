#include "core/xtream/xtream_payload_parser.h"

#include <qcoro/qcorofuture.h>
#include <simdjson.h>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <array>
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

std::optional<double> optionalDouble(Element e) {
    double d = 0;
    switch (e.type()) {
        case sj::dom::element_type::INT64:
        case sj::dom::element_type::UINT64:
        case sj::dom::element_type::DOUBLE:
            d = double(e.raw());
            break;
        case sj::dom::element_type::STRING: {
            bool ok = false;
            d = fromView(std::string_view(e.raw().get_string().value_unsafe())).trimmed().toDouble(&ok);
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

LocalChannelsCompanion buildRow(Pass pass, sj::dom::object row, const QString& idText, qint64 id,
                                const QString& categoryName, Context& ctx) {
    const PassKeys keys = keysOf(pass);
    const QString rawName = ctx.bounded(str(field(row, "name")));
    const QString cleaned = NameRules::cleanDisplayName(rawName, ctx.currentYear);
    LocalChannelsCompanion c = LocalChannelsCompanion::insert(newRowId(), ctx.sourceId, idText, ctx.type,
                                                              rawName, cleaned, ctx.sourceOrder++);
    c.xtreamId = std::optional<qint64>(id);
    const QString folded = searchFold(cleaned);
    c.searchName = std::optional<QString>(folded);
    const auto year = NameRules::extractYearFromName(rawName, ctx.currentYear);
    c.year = year ? std::optional<qint64>(*year) : std::nullopt;
    c.sourcePosterUrl = ctx.image(str(field(row, keys.posterKey)));
    c.sourceRating = optionalDouble(field(row, "rating"));
    c.tmdbId = optionalInt(field(row, "tmdb_id"));
    switch (pass) {
        case Pass::Movie:
            c.quality = NameRules::extractQualityWithFormat(rawName, categoryName);
            c.containerExtension = nullableStr(ctx.bounded(str(field(row, "container_extension"))));
            c.addedAt = unixTimestamp(field(row, "added"));
            break;
        case Pass::Series: {
            c.quality = NameRules::extractQualityWithFormat(rawName, categoryName);
            const Element modified = field(row, "last_modified");
            c.addedAt = unixTimestamp(isNullish(modified) ? field(row, "added") : modified);
            break;
        }
        case Pass::Live: {
            QString tag = NameRules::extractLiveQualityTag(rawName);
            c.quality = tag.isEmpty() ? NameRules::extractQualityWithFormat(rawName, categoryName) : tag;
            c.liveGroupKey = std::optional<QString>(folded);
            c.tvgId = nullableStr(ctx.bounded(str(field(row, "epg_channel_id"))));
            c.tvArchive = isArchived(field(row, "tv_archive"));
            c.tvArchiveDuration = toInt(field(row, "tv_archive_duration"));
            c.addedAt = unixTimestamp(field(row, "added"));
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
        for (const sj::dom::object& row : group->second) {
            const Element idValue = field(row, keys.idKey);
            const QString idText = str(idValue);
            if (idText.isEmpty()) {
                continue;
            }
            const qint64 numericId = toInt(idValue);
            if (numericId == 0 || seen.contains(numericId)) {
                continue;
            }
            seen.insert(numericId);
            LocalChannelsCompanion& channel =
                ctx.out->channels.emplace_back(buildRow(pass, row, idText, numericId, name, ctx));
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

std::shared_ptr<PassOutcome> runPass(const PassInput& input, const QString& sourceId, int currentYear) {
    auto outcome = std::make_shared<PassOutcome>();
    try {
        ParsedList categories;
        ParsedList streams;
        qint64 repaired = 0;
        parseList(categories, input.categories, input.categoriesAction, &repaired);
        parseList(streams, input.streams, input.streamsAction, &repaired);
        outcome->rows.warnings.repairedText += repaired;
        // A companion is large: growing the list would move every row built
        // so far. Size it once.
        const size_t rows = sj::dom::array(streams.root).size();
        outcome->rows.channels.reserve(rows);
        outcome->rows.links.reserve(rows);
        adviseHugePages(outcome->rows.channels.data(), rows * sizeof(LocalChannelsCompanion));
        adviseHugePages(outcome->rows.links.data(), rows * sizeof(LocalChannelCategoriesCompanion));
        Context ctx{sourceId, QString(), currentYear, 0, &outcome->rows};
        parsePass(input.pass, categories.root, streams.root, ctx);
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
    const auto inputs = passInputs(payload);
    return merge({runPass(inputs[0], sourceId, currentYear), runPass(inputs[1], sourceId, currentYear),
                  runPass(inputs[2], sourceId, currentYear)});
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
