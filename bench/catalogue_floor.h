#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix::bench {

// What the floor wrote and how long its one transaction took.
struct CatalogueFloor {
    std::int64_t milliseconds = 0;
    std::int64_t channels = 0;
    std::int64_t categories = 0;
    std::int64_t links = 0;
    std::int64_t searchRows = 0;
    // Where the time went: step name and milliseconds, in order.
    std::vector<std::pair<std::string, std::int64_t>> steps;
};

// The least a catalogue write of this shape can cost: reads the schema, the
// row counts per type and the average stored size of every column from the
// catalogue at `templatePath`, then writes as many generated rows of the same
// sizes, their category links and their full-text rows into a new file at
// `targetPath` the fastest correct way SQLite offers (one transaction, rows in
// key order, secondary indexes, triggers and the full-text rows made after the
// rows, ANALYZE, commit in write-ahead-log mode as the catalogue is kept).
// The keys are generated (same sizes, in key order); the other values of
// the channels are the template's own, read before the clock starts, so the
// indexes see the same words. Only the SQLite C API; nothing of the app. On failure: none, with the
// reason in `error`.
std::optional<CatalogueFloor> writeCatalogueFloor(const std::string& templatePath,
                                                  const std::string& targetPath, std::string& error);

// A digest of every value of the channel, category and link tables of the
// catalogue at `path`, read through a connection of its own: equal digests
// before and after a sync mean the sync wrote no row. None on failure.
std::optional<std::uint64_t> catalogueTablesDigest(const std::string& path, std::string& error);

}  // namespace tavix::bench
