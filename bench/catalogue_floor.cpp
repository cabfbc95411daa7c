/*
 * Measures how long plain SQLite calls take to write a catalogue shaped like a template database.
 * The schema, the column statistics and the channel values are read into memory first; then the
 * clock runs while categories, channels, links, full-text rows, indexes, statistics and the commit
 * follow in a single transaction. Rows go in by ascending key, and separate indexes and triggers
 * are created after them. A second entry point digests the three catalogue tables, so that two
 * databases can be compared. The helpers throw Failure, which both entry points turn into an empty
 * result and an error text.
 */
#include "catalogue_floor.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace tavix::bench {

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Not derived from std::exception, so a handler for that type does not see it; the two public
// functions catch it by name.
struct Failure {
    std::string text;
};

// Accepts the three codes that mean success for a prepare or a step. The message is read at once
// because the next call on the connection replaces it.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Failure{std::string(what) + ": " + sqlite3_errmsg(db)};
}

void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and then freed before the throw. Cutting
        // the SQL to 80 characters keeps a long statement out of the error text.
        std::string text = sql.substr(0, 80) + ": " + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw Failure{text};
    }
}

// The statement is finalized when the returned pointer goes. That has to happen before its
// connection closes, because sqlite3_close refuses while statements are open; callers therefore
// declare the database first.
Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), sql.c_str());
    return Statement(statement, sqlite3_finalize);
}

// SQL NULL comes back as an empty string, so callers cannot tell the two apart.
std::string textAt(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text) : std::string();
}

// Quotes a name for use in SQL and doubles inner quotes: a"b becomes "a""b".
std::string identifier(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out + "\"";
}

// How one column of the template is filled: how many of its rows hold a
// value, their average size in bytes and, for numbers, their range.
struct ColumnShape {
    std::string name;
    // Compared exactly with "TEXT" and "REAL" when values are generated; any other declaration is
    // filled with integers.
    std::string declared;
    std::int64_t present = 0;
    std::int64_t averageBytes = 0;
    // Used for numeric columns only; for text columns these hold whatever SQLite makes of the text
    // as a number.
    double low = 0;
    double high = 0;
};

struct TableShape {
    std::int64_t rows = 0;
    std::vector<ColumnShape> columns;

    // The pointer refers into `columns`, so it lasts only while that vector is left alone. Null
    // when the table has no such column.
    const ColumnShape* column(std::string_view name) const {
        for (const ColumnShape& column : columns) {
            if (column.name == name)
                return &column;
        }
        return nullptr;
    }
};

// Gathers the figures for a whole table in one scan, with a single SELECT that holds four
// aggregates per column.
TableShape measure(sqlite3* db, const std::string& table) {
    TableShape shape;
    {
        // table_info gives the name in field 1 and the declared type in field 2. For an unknown
        // table it returns no rows and no error, hence the check for an empty list below.
        Statement info = prepare(db, "PRAGMA table_info(" + identifier(table) + ")");
        while (sqlite3_step(info.get()) == SQLITE_ROW)
            shape.columns.push_back({textAt(info.get(), 1), textAt(info.get(), 2)});
    }
    if (shape.columns.empty())
        throw Failure{"the template has no table " + table};
    std::string sql = "SELECT count(*)";
    for (const ColumnShape& column : shape.columns) {
        const std::string name = identifier(column.name);
        // length() of text counts characters; the cast to BLOB makes it count bytes, so "Noël" is
        // 5 and not 4. avg() skips NULLs and is itself NULL for a column without values, which
        // coalesce turns into 0.
        sql += ", count(" + name + "), coalesce(avg(length(CAST(" + name + " AS BLOB))), 0), min(" + name +
               "), max(" + name + ")";
    }
    Statement select = prepare(db, sql + " FROM " + identifier(table));
    check(db, sqlite3_step(select.get()), "measure");
    shape.rows = sqlite3_column_int64(select.get(), 0);
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        ColumnShape& column = shape.columns[i];
        // Field 0 is count(*), and each column then takes four fields: the third column (i = 2)
        // reads fields 9 to 12.
        const int base = 1 + int(i) * 4;
        column.present = sqlite3_column_int64(select.get(), base);
        column.averageBytes = std::llround(sqlite3_column_double(select.get(), base + 1));
        column.low = sqlite3_column_double(select.get(), base + 2);
        column.high = sqlite3_column_double(select.get(), base + 3);
    }
    return shape;
}

// The template's schema in creation order, split by when the floor makes it.
struct Schema {
    // Includes the virtual tables, which sqlite_master also lists as "table".
    std::vector<std::string> tables;
    // Indexes, triggers and whatever else is not a table. Since they come after the rows, the load
    // fires no trigger and these indexes are built in one go.
    std::vector<std::string> afterRows;
};

Schema readSchema(sqlite3* db) {
    Schema schema;
    std::vector<std::string> virtualTables;
    // Entries without SQL are the indexes SQLite makes for itself, and names beginning with
    // sqlite_ are reserved, so neither can be created by hand.
    Statement master = prepare(db,
                               "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT "
                               "LIKE 'sqlite_%' ORDER BY rowid");
    struct Entry {
        std::string type, name, sql;
    };
    std::vector<Entry> entries;
    while (sqlite3_step(master.get()) == SQLITE_ROW) {
        Entry entry{textAt(master.get(), 0), textAt(master.get(), 1), textAt(master.get(), 2)};
        if (entry.type == "table" && entry.sql.rfind("CREATE VIRTUAL TABLE", 0) == 0)
            virtualTables.push_back(entry.name);
        entries.push_back(std::move(entry));
    }
    // A second pass, because the names of all virtual tables must be known before a storage table
    // can be told from an ordinary one.
    for (const Entry& entry : entries) {
        // A full-text table makes its own storage tables.
        const bool shadow =
            std::any_of(virtualTables.begin(), virtualTables.end(), [&](const std::string& v) {
                // For "local_channels_fts" this matches any longer name starting
                // "local_channels_fts_". Creating those as well would clash with the ones the
                // virtual table has just made. An ordinary table named that way would be left out
                // too.
                return entry.name.size() > v.size() && entry.name.rfind(v + "_", 0) == 0;
            });
        if (shadow)
            continue;
        if (entry.type == "table")
            schema.tables.push_back(entry.sql);
        else
            schema.afterRows.push_back(entry.sql);
    }
    return schema;
}

// Text of a set size cut from a long run of words whose frequencies fall off
// as real titles' do: a few words are everywhere, most are rare.
class WordRun {
public:
    // The fixed seed gives the same text on each run with the same standard library, so runs can
    // be compared.
    WordRun() {
        std::mt19937 random(27);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> length(3, 9);
        std::vector<std::string> words(600);
        for (std::string& word : words) {
            const int n = length(random);
            for (int i = 0; i < n; ++i)
                word.push_back(char(letter(random)));
        }
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // Grows to at least 4 MiB, so that cuts at different places seldom repeat.
        while (m_text.size() < (1u << 22)) {
            const double u = unit(random);
            // Cubing the draw pulls it towards the front of the list: u = 0.5 gives 0.125 x 599,
            // word 74, so half of the draws fall on the first 75 of 600 words.
            m_text += words[size_t(double(words.size() - 1) * u * u * u)];
            m_text.push_back(' ');
        }
    }
    // `bytes` of text starting at a word of the run chosen by `seed`.
    std::string_view cut(std::uint64_t seed, std::int64_t bytes) const {
        // At least one byte, so a present value is never an empty string. The size has to stay
        // well below the length of the run, or the subtraction in the next line wraps.
        const size_t size = size_t(std::max<std::int64_t>(bytes, 1));
        size_t start = size_t((seed * 2654435761u) % (m_text.size() - size - 16));
        // Steps back to the start of a word, at most 9 letters. Moving only backwards keeps the
        // end inside the run; the last word may be cut short. The view is valid as long as this
        // object lives.
        while (start > 0 && m_text[start - 1] != ' ')
            --start;
        return std::string_view(m_text).substr(start, size);
    }

private:
    std::string m_text;
};

// Whether row `i` of `rows` holds a value when `present` of them do, spread
// evenly.
bool holds(std::int64_t i, std::int64_t rows, std::int64_t present) {
    if (rows == 0)
        return false;
    // Compares the running totals before and after this row. With 3 of 10 rows present, rows 3, 6
    // and 9 hold a value. The differences add up to exactly `present` over the whole table.
    return (i + 1) * present / rows > i * present / rows;
}

// A fixed-width key: its text order is its number's order.
std::string keyText(char prefix, std::int64_t number, std::int64_t width) {
    // The width includes the prefix and the digits are hexadecimal: 'k', 255 and 12 give
    // "k000000000ff"... with zeros filling up to 12 characters. A number too long for the width
    // makes a longer key, which would no longer sort by number.
    char digits[32];
    const int n = std::snprintf(digits, sizeof digits, "%llx", static_cast<unsigned long long>(number));
    std::string key(1, prefix);
    key.append(size_t(std::max<std::int64_t>(width - 1 - n, 0)), '0');
    key.append(digits, size_t(n));
    return key;
}

// SQLITE_TRANSIENT makes SQLite take its own copy, needed because callers pass keys that are gone
// before the statement is stepped.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Binds a generated value of the column's declared type and measured size.
void bindGenerated(sqlite3_stmt* statement, int index, const ColumnShape& column, std::int64_t i,
                   std::int64_t rows, const WordRun& words) {
    if (!holds(i, rows, column.present)) {
        sqlite3_bind_null(statement, index);
        return;
    }
    if (column.declared == "TEXT") {
        // Row and column both enter the seed, so the text columns of one row start at different
        // places in the run.
        bindText(statement, index,
                 words.cut(std::uint64_t(i) * 31 + std::uint64_t(index), column.averageBytes));
        return;
    }
    const double span = column.high - column.low;
    if (column.declared == "REAL") {
        // Walks the range in 1000 steps: from 2 to 10, row 250 gets 2 + 8 x 0.25 = 4. The upper
        // end itself is not reached.
        sqlite3_bind_double(statement, index, column.low + span * double(i % 1000) / 1000.0);
        return;
    }
    // Counts both ends, so 5 to 8 is a range of 4 and row 6 gets 5 + 6 % 4 = 7. A column with a
    // single value has range 1 and repeats it.
    const std::int64_t range = std::max<std::int64_t>(std::int64_t(span) + 1, 1);
    sqlite3_bind_int64(statement, index, std::int64_t(column.low) + i % range);
}

// The template's channel values, read before the clock starts: the floor
// stores the same names, addresses and numbers, so the full-text index and
// every other index see the same words and sizes the sync's rows bring.
class StoredValues {
public:
    StoredValues(sqlite3* db, const TableShape& shape) : m_columns(shape.columns.size()) {
        std::string names;
        for (const ColumnShape& column : shape.columns)
            names += (names.empty() ? "" : ", ") + identifier(column.name);
        // This order has to match the channel loop in write(), which goes type by type; otherwise
        // a row would get the values of a channel of another type.
        Statement select =
            prepare(db, "SELECT " + names + " FROM local_channels ORDER BY type, source_local_ref");
        m_cells.reserve(size_t(shape.rows) * m_columns);
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            for (size_t c = 0; c < m_columns; ++c) {
                Cell cell;
                cell.type = sqlite3_column_type(select.get(), int(c));
                if (cell.type == SQLITE_INTEGER) {
                    cell.integer = sqlite3_column_int64(select.get(), int(c));
                } else if (cell.type == SQLITE_FLOAT) {
                    cell.real = sqlite3_column_double(select.get(), int(c));
                } else if (cell.type != SQLITE_NULL) {
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(select.get(), int(c)));
                    // An offset and not a pointer, because the arena moves when it grows. The text
                    // is fetched before its size, since fetching it may convert the value and
                    // change the byte count.
                    cell.offset = m_arena.size();
                    cell.size = size_t(sqlite3_column_bytes(select.get(), int(c)));
                    m_arena.append(text, cell.size);
                }
                m_cells.push_back(cell);
            }
        }
    }

    std::int64_t rows() const { return m_columns ? std::int64_t(m_cells.size() / m_columns) : 0; }

    void bind(sqlite3_stmt* statement, int index, std::int64_t row, size_t column) const {
        const Cell& cell = m_cells[size_t(row) * m_columns + column];
        switch (cell.type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(statement, index, cell.integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(statement, index, cell.real);
                break;
            case SQLITE_NULL:
                sqlite3_bind_null(statement, index);
                break;
            default:
                // SQLITE_STATIC spares a copy of each text. It holds because the arena does not
                // change after construction and this object outlives the insert statement in
                // write().
                sqlite3_bind_text(statement, index, m_arena.data() + cell.offset, int(cell.size),
                                  SQLITE_STATIC);
        }
    }

private:
    // `type` decides which fields count: `integer`, `real`, or `offset` and `size` into the arena;
    // for NULL none do.
    struct Cell {
        int type = SQLITE_NULL;
        std::int64_t integer = 0;
        double real = 0;
        size_t offset = 0;
        size_t size = 0;
    };
    size_t m_columns;
    std::vector<Cell> m_cells;
    std::string m_arena;
};

// One placeholder per column in the order of the shape, so column c is bound at index c + 1.
std::string insertSql(const std::string& table, const TableShape& shape) {
    std::string names;
    std::string values;
    for (const ColumnShape& column : shape.columns) {
        names += (names.empty() ? "" : ", ") + identifier(column.name);
        values += values.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + identifier(table) + " (" + names + ") VALUES (" + values + ")";
}

// Two parallel lists: perType[t] is the number of channels of types[t].
struct ChannelKeys {
    std::vector<std::string> types;
    std::vector<std::int64_t> perType;
};

ChannelKeys channelTypes(sqlite3* db) {
    ChannelKeys keys;
    // Sorted by type like the rows of StoredValues, so that running through the types and their
    // counts visits the stored rows in sequence.
    Statement types = prepare(db, "SELECT type, count(*) FROM local_channels GROUP BY type ORDER BY type");
    while (sqlite3_step(types.get()) == SQLITE_ROW) {
        keys.types.push_back(textAt(types.get(), 0));
        keys.perType.push_back(sqlite3_column_int64(types.get(), 1));
    }
    return keys;
}

CatalogueFloor write(const std::string& templatePath, const std::string& targetPath) {
    sqlite3* raw = nullptr;
    Database source(nullptr, sqlite3_close);
    if (sqlite3_open_v2(templatePath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string text = "cannot open " + templatePath;
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(raw);
        throw Failure{text};
    }
    source.reset(raw);
    const Schema schema = readSchema(source.get());
    const TableShape channels = measure(source.get(), "local_channels");
    const TableShape categories = measure(source.get(), "local_categories");
    const TableShape links = measure(source.get(), "local_channel_categories");
    const ChannelKeys keys = channelTypes(source.get());
    const StoredValues values(source.get(), channels);
    // Everything needed is in memory by now, so the timed part reads nothing from the template.
    source.reset();

    std::error_code ignored;
    // A write-ahead log left by an earlier run does not belong to the new file, so the side files
    // go too. Files that do not exist are no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(targetPath + suffix, ignored);
    raw = nullptr;
    Database db(nullptr, sqlite3_close);
    if (sqlite3_open_v2(targetPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string text = "cannot create " + targetPath;
        sqlite3_close(raw);
        throw Failure{text};
    }
    db.reset(raw);
    sqlite3* target = db.get();
    // The catalogue's own file settings.
    exec(target, "PRAGMA auto_vacuum = INCREMENTAL");
    // Comes after auto_vacuum, which has to be chosen before anything is written to a new
    // database.
    exec(target, "PRAGMA journal_mode = WAL");
    exec(target, "PRAGMA synchronous = NORMAL");
    // A negative size is in KiB, so this is about 32 MB whatever the page size.
    exec(target, "PRAGMA cache_size = -32000");
    exec(target, "PRAGMA temp_store = MEMORY");
    // Has no effect inside a transaction, so it must come before BEGIN. With it on, foreign keys
    // in the schema are checked as rows arrive, which is why links are written after categories
    // and channels.
    exec(target, "PRAGMA foreign_keys = ON");
    exec(target, "PRAGMA recursive_triggers = ON");
    for (const std::string& sql : schema.tables)
        exec(target, sql);

    // Generated before the clock starts, like the empty tables above.
    const WordRun words;
    CatalogueFloor floor;
    const auto start = std::chrono::steady_clock::now();
    auto stepStart = start;
    // Records the time since the previous step and starts the next one. Each figure is cut to
    // whole milliseconds, so their sum can be a little below the total.
    const auto step = [&floor, &stepStart](const char* name) {
        const auto now = std::chrono::steady_clock::now();
        floor.steps.emplace_back(
            name, std::chrono::duration_cast<std::chrono::milliseconds>(now - stepStart).count());
        stepStart = now;
    };
    // One transaction for the whole load, so there is a single commit to pay for. If a step
    // throws, closing the connection rolls it back.
    exec(target, "BEGIN");

    // Categories, keyed by id, spread over the channel types.
    const ColumnShape* categoryId = categories.column("id");
    const std::int64_t categoryKeyWidth =
        std::max<std::int64_t>(categoryId ? categoryId->averageBytes : 0, 12);
    {
        Statement insert = prepare(target, insertSql("local_categories", categories));
        for (std::int64_t i = 0; i < categories.rows; ++i) {
            sqlite3_stmt* s = insert.get();
            for (size_t c = 0; c < categories.columns.size(); ++c) {
                const ColumnShape& column = categories.columns[c];
                const int index = int(c) + 1;
                // Types are dealt out in turn: with three types, category 4 gets the second. The
                // constant seed for source_id puts every category in the same source.
                if (column.name == "id")
                    bindText(s, index, keyText('k', i, categoryKeyWidth));
                else if (column.name == "type" && !keys.types.empty())
                    bindText(s, index, keys.types[size_t(i) % keys.types.size()]);
                else if (column.name == "source_id")
                    bindText(s, index, words.cut(0, column.averageBytes));
                else
                    bindGenerated(s, index, column, i, categories.rows, words);
            }
            check(target, sqlite3_step(s), "category insert");
            // Makes the statement ready to run again. Old bindings survive a reset, but each
            // column is bound anew for the next row.
            sqlite3_reset(s);
        }
    }

    step("categories");
    // Channels in key order: by id, and by type then reference within the
    // unique key, so every index the table keeps during the load appends.
    const ColumnShape* channelId = channels.column("id");
    const ColumnShape* refColumn = channels.column("source_local_ref");
    const std::int64_t idWidth = std::max<std::int64_t>(channelId ? channelId->averageBytes : 0, 12);
    const std::int64_t refWidth = std::max<std::int64_t>(refColumn ? refColumn->averageBytes : 0, 8);
    // Null when the table has no such column; the pointer comparison below then matches nothing.
    const ColumnShape* orderColumn = channels.column("source_order");
    {
        Statement insert = prepare(target, insertSql("local_channels", channels));
        // `i` counts through all channels and picks the stored row and the id, while `n` starts
        // again for each type and gives the reference and the listing position.
        std::int64_t i = 0;
        for (size_t t = 0; t < keys.types.size(); ++t) {
            for (std::int64_t n = 0; n < keys.perType[t]; ++n, ++i) {
                sqlite3_stmt* s = insert.get();
                for (size_t c = 0; c < channels.columns.size(); ++c) {
                    const ColumnShape& column = channels.columns[c];
                    const int index = int(c) + 1;
                    // The keys are made up so that they ascend in insertion order; the remaining
                    // columns come unchanged from the stored row with the same position.
                    if (column.name == "id")
                        bindText(s, index, keyText('c', i, idWidth));
                    else if (column.name == "type")
                        bindText(s, index, keys.types[t]);
                    else if (column.name == "source_local_ref")
                        bindText(s, index, keyText('r', n, refWidth));
                    else if (&column == orderColumn)
                        sqlite3_bind_int64(s, index, n);
                    else
                        values.bind(s, index, i, c);
                }
                check(target, sqlite3_step(s), "channel insert");
                sqlite3_reset(s);
            }
        }
    }

    step("channels");
    // Links in key order (channel, then category), as many as the template
    // holds, each carrying its channel's listing position.
    std::int64_t linkCount = 0;
    // Both counts are used as divisors below.
    if (channels.rows > 0 && categories.rows > 0) {
        Statement insert =
            prepare(target,
                    "INSERT INTO local_channel_categories (channel_id, category_id, source_order) "
                    "VALUES (?, ?, ?)");
        std::int64_t i = 0;
        for (size_t t = 0; t < keys.types.size(); ++t) {
            // The share is the difference of two running totals: 25 links over 10 channels give
            // channel 0 two links and channel 1 three.
            for (std::int64_t n = 0; n < keys.perType[t]; ++n, ++i) {
                // Between the floor and the ceiling of links per channel.
                const std::int64_t mine =
                    (i + 1) * links.rows / channels.rows - i * links.rows / channels.rows;
                std::vector<std::int64_t> picked;
                // The stride scatters a channel's categories: with 120 categories, channel 5 takes
                // 5 and then 7924 % 120 = 4. A share larger than the number of categories is
                // capped.
                for (std::int64_t j = 0; j < std::min(mine, categories.rows); ++j)
                    picked.push_back((i + j * 7919) % categories.rows);
                // Sorting restores key order after the scattered picks. Repeats arise when the
                // category count is a multiple of the stride, and a channel must not be linked to
                // the same category twice.
                std::sort(picked.begin(), picked.end());
                picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
                const std::string channel = keyText('c', i, idWidth);
                for (const std::int64_t category : picked) {
                    sqlite3_stmt* s = insert.get();
                    bindText(s, 1, channel);
                    bindText(s, 2, keyText('k', category, categoryKeyWidth));
                    // The same number the channel itself received as source_order.
                    sqlite3_bind_int64(s, 3, n);
                    check(target, sqlite3_step(s), "link insert");
                    sqlite3_reset(s);
                    // Counted here because the cap and the removal of repeats can leave fewer
                    // links than the template has.
                    ++linkCount;
                }
            }
        }
    }

    step("links");
    // The full-text rows in one statement, then the indexes and triggers.
    exec(target,
         "INSERT INTO local_channels_fts(rowid, channel_id, search_name, kind) SELECT rowid, id, "
         "search_name, substr(type, 1, 1) FROM local_channels WHERE search_name IS NOT NULL");
    // Has to be read right after the INSERT, as later changes overwrite it.
    const std::int64_t searchRows = sqlite3_changes64(target);
    step("full-text rows");
    for (const std::string& sql : schema.afterRows)
        exec(target, sql);
    step("indexes and triggers");
    // Runs after the indexes exist, because it gathers statistics for each of them.
    exec(target, "ANALYZE");
    step("analyze");
    exec(target, "COMMIT");
    step("commit");
    // Taken before the connection closes, so the work SQLite does on closing, such as folding the
    // log into the file, is not in the total.
    const auto end = std::chrono::steady_clock::now();

    floor.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
    floor.channels = channels.rows;
    floor.categories = categories.rows;
    floor.links = linkCount;
    floor.searchRows = searchRows;
    return floor;
}

}  // namespace

// `error` is written only on failure. The target file may then remain on disk, without the rows of
// the rolled-back load.
std::optional<CatalogueFloor> writeCatalogueFloor(const std::string& templatePath,
                                                  const std::string& targetPath, std::string& error) {
    try {
        return write(templatePath, targetPath);
    } catch (const Failure& failure) {
        error = failure.text;
        return std::nullopt;
    }
}

// Rows are read sorted by their first two columns, so the order of insertion does not affect the
// digest, while the order of the columns does.
std::optional<std::uint64_t> catalogueTablesDigest(const std::string& path, std::string& error) {
    try {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            throw Failure{"cannot open " + path};
        }
        Database db(raw, sqlite3_close);
        // FNV-1a over each value's type, size and bytes.
        std::uint64_t digest = 1469598103934665603ull;
        const auto add = [&digest](const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i)
                digest = (digest ^ bytes[i]) * 1099511628211ull;
        };
        // Holds one read snapshot across the three tables, so a writer in between cannot mix two
        // states.
        exec(db.get(), "BEGIN");
        for (const char* table : {"local_channels", "local_categories", "local_channel_categories"}) {
            Statement select = prepare(db.get(), std::string("SELECT * FROM ") + table + " ORDER BY 1, 2");
            const int columns = sqlite3_column_count(select.get());
            while (sqlite3_step(select.get()) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    // The type must be read before the text, because the conversion to text leaves
                    // it undefined, and the size after it. The integer 42 is digested as its type,
                    // size 2 and "42"; NULL adds its type and size 0. Including the size keeps
                    // "ab", "c" apart from "a", "bc".
                    const int type = sqlite3_column_type(select.get(), c);
                    const auto* text = sqlite3_column_text(select.get(), c);
                    const int size = sqlite3_column_bytes(select.get(), c);
                    add(&type, sizeof type);
                    add(&size, sizeof size);
                    if (text)
                        add(text, size_t(size));
                }
            }
        }
        exec(db.get(), "COMMIT");
        return digest;
    } catch (const Failure& failure) {
        error = failure.text;
        return std::nullopt;
    }
}

}  // namespace tavix::bench
