#pragma once

#include <QString>
#include <optional>

namespace tavix {

// Cleaning of provider titles and category names: display names, release
// years, quality labels and live quality tags, and category merge names.
// Pure functions, safe on any thread: each thread compiles its own patterns
// once. Year rules take the current local calendar year from the caller so
// that workers never read a clock of their own.
class NameRules {
public:
    static QString cleanDisplayName(const QString& raw, int currentYear);
    static std::optional<int> extractYearFromName(const QString& raw, int currentYear);
    static bool plausibleReleaseYear(int year, int currentYear) { return year <= currentYear + 1; }
    // "1080p", "4K", "720p", "SD" or empty.
    static QString extractQuality(const QString& name);
    // Resolution plus optional dynamic-range format, or "HEVC", or empty.
    static QString extractQualityWithFormat(const QString& name, const QString& category);
    // The provider's own trailing quality tag, upper-cased ("FHD", "4K HDR").
    static QString extractLiveQualityTag(const QString& raw);
    // The merge name of a category, possibly empty.
    static QString cleanCategoryName(const QString& name);
};

}  // namespace tavix
