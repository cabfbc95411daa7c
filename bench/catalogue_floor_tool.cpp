// tavix-catalogue-floor: how long SQLite itself takes to write a catalogue of
// the shape of an existing one (same schema, row counts and column sizes),
// the fastest correct way. The sync bench measures the same floor in its own
// run with --against-floor; this program measures it alone.
//
//   tavix-catalogue-floor TEMPLATE.sqlite TARGET.sqlite

#include <cstdio>
#include <string>

#include "catalogue_floor.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavix-catalogue-floor TEMPLATE.sqlite TARGET.sqlite\n");
        return 2;
    }
    std::string error;
    const auto floor = tavix::bench::writeCatalogueFloor(argv[1], argv[2], error);
    if (!floor) {
        std::fprintf(stderr, "tavix-catalogue-floor: %s\n", error.c_str());
        return 1;
    }
    std::printf("floor: %lld ms (channels=%lld categories=%lld links=%lld search rows=%lld)\n",
                static_cast<long long>(floor->milliseconds), static_cast<long long>(floor->channels),
                static_cast<long long>(floor->categories), static_cast<long long>(floor->links),
                static_cast<long long>(floor->searchRows));
    for (const auto& [name, ms] : floor->steps)
        std::printf("  %s: %lld ms\n", name.c_str(), static_cast<long long>(ms));
    return 0;
}
