#pragma once

#include "core/theme/theme_color.h"

namespace tavix {

// A theme's own values beyond the toolkit's colour scheme. The toolkit hands
// extensions of any kind to each other while a theme animates; an extension
// only blends with one of its own kind.
class ThemeExtension {
public:
    virtual ~ThemeExtension() = default;
};

// The fifteen colour roles the colour scheme has no role for; one constant
// instance per brightness.
class TavixExtras : public ThemeExtension {
public:
    ThemeColor surfaceLowest;
    ThemeColor surfaceRaised;
    ThemeColor surfaceHigh;
    ThemeColor surfaceHighest;
    ThemeColor divider;
    ThemeColor borderStrong;
    ThemeColor textMuted;
    ThemeColor textSecondary;
    ThemeColor textPrimary;
    ThemeColor primaryOverlay;
    ThemeColor skeletonBase;
    ThemeColor skeletonHighlight;
    ThemeColor success;
    ThemeColor warning;
    ThemeColor danger;

    static const TavixExtras& light();
    static const TavixExtras& dark();

    // Every role blended towards `other` at fraction t.
    TavixExtras lerp(const TavixExtras& other, double t) const;
    // Blends with another TavixExtras; any other kind of extension leaves this
    // one unchanged.
    TavixExtras lerp(const ThemeExtension* other, double t) const;

    bool operator==(const TavixExtras& other) const;
};

}  // namespace tavix
