/*
 * Builds the two constant sets of extra colour roles and blends or compares such sets role by
 * role. Both sets go through one helper that turns packed numbers into colours, and each is kept
 * in a function-local static, so callers share one object by reference. Blending returns a new
 * value and leaves both operands as they were. The role list is spelled out in the helper, the
 * blend and the comparison, so a new role has to be added in all three.
 */
#include "core/theme/tavix_extras.h"

namespace tavix {

namespace {

// Arguments are matched by position and share one type, so two swapped colours still compile.
// Divider and primaryOverlay are read as 0xAARRGGBB, the rest as opaque 0xRRGGBB. A six-digit
// value given to one of those two would get alpha 0 and be invisible, while an alpha byte given to
// another role would be overwritten with 0xFF.
TavixExtras makeExtras(quint32 surfaceLowest, quint32 surfaceRaised, quint32 surfaceHigh,
                       quint32 surfaceHighest, quint32 divider, quint32 borderStrong, quint32 textMuted,
                       quint32 textSecondary, quint32 textPrimary, quint32 primaryOverlay,
                       quint32 skeletonBase, quint32 skeletonHighlight, quint32 success, quint32 warning,
                       quint32 danger) {
    TavixExtras e;
    e.surfaceLowest = ThemeColor::fromRgb(surfaceLowest);
    e.surfaceRaised = ThemeColor::fromRgb(surfaceRaised);
    e.surfaceHigh = ThemeColor::fromRgb(surfaceHigh);
    e.surfaceHighest = ThemeColor::fromRgb(surfaceHighest);
    e.divider = ThemeColor::fromArgb(divider);
    e.borderStrong = ThemeColor::fromRgb(borderStrong);
    e.textMuted = ThemeColor::fromRgb(textMuted);
    e.textSecondary = ThemeColor::fromRgb(textSecondary);
    e.textPrimary = ThemeColor::fromRgb(textPrimary);
    e.primaryOverlay = ThemeColor::fromArgb(primaryOverlay);
    e.skeletonBase = ThemeColor::fromRgb(skeletonBase);
    e.skeletonHighlight = ThemeColor::fromRgb(skeletonHighlight);
    e.success = ThemeColor::fromRgb(success);
    e.warning = ThemeColor::fromRgb(warning);
    e.danger = ThemeColor::fromRgb(danger);
    return e;
}

}  // namespace

const TavixExtras& TavixExtras::light() {
    // Initialised once, on the first call. The divider 0x99BCB099 has alpha 0x99 = 153, and 153 /
    // 255 is 60% opacity.
    static const TavixExtras extras =
        makeExtras(0xFCFAF6, 0xE9E2D6, 0xDBD2C2, 0xCEC3B0, 0x99BCB099, 0xA29478, 0x7A6E60, 0x5B5042, 0x1E1813,
                   0x4D2F2922, 0xD9D1C1, 0xEBE3D2, 0x378A56, 0xA76E2C, 0xA63220);
    return extras;
}

const TavixExtras& TavixExtras::dark() {
    // The two translucent roles have the same alphas as in the light set, so blending between the
    // sets changes just their red, green and blue.
    static const TavixExtras extras =
        makeExtras(0x1A1815, 0x2A2724, 0x34302D, 0x3F3B37, 0x9942403D, 0x534F4A, 0x857C75, 0xB1A8A1, 0xF5EFE9,
                   0x4DF2EBE0, 0x2D2A26, 0x4A4641, 0x6EBA85, 0xE0A672, 0xCD4A2C);
    return extras;
}

TavixExtras TavixExtras::lerp(const TavixExtras& other, double t) const {
    // A role left out below would stay at ThemeColor's default, opaque black. Halfway from light
    // to dark the divider's red goes from 188 to 66 and gives 127.
    TavixExtras r;
    r.surfaceLowest = surfaceLowest.lerp(other.surfaceLowest, t);
    r.surfaceRaised = surfaceRaised.lerp(other.surfaceRaised, t);
    r.surfaceHigh = surfaceHigh.lerp(other.surfaceHigh, t);
    r.surfaceHighest = surfaceHighest.lerp(other.surfaceHighest, t);
    r.divider = divider.lerp(other.divider, t);
    r.borderStrong = borderStrong.lerp(other.borderStrong, t);
    r.textMuted = textMuted.lerp(other.textMuted, t);
    r.textSecondary = textSecondary.lerp(other.textSecondary, t);
    r.textPrimary = textPrimary.lerp(other.textPrimary, t);
    r.primaryOverlay = primaryOverlay.lerp(other.primaryOverlay, t);
    r.skeletonBase = skeletonBase.lerp(other.skeletonBase, t);
    r.skeletonHighlight = skeletonHighlight.lerp(other.skeletonHighlight, t);
    r.success = success.lerp(other.success, t);
    r.warning = warning.lerp(other.warning, t);
    r.danger = danger.lerp(other.danger, t);
    return r;
}

TavixExtras TavixExtras::lerp(const ThemeExtension* other, double t) const {
    // The cast gives null for another kind of extension and for a null pointer, so both return a
    // copy of this set, even at t = 1.
    if (const auto* extras = dynamic_cast<const TavixExtras*>(other))
        return lerp(*extras, t);
    return *this;
}

bool TavixExtras::operator==(const TavixExtras& o) const {
    // Alpha counts too, since ThemeColor compares its four channels.
    return surfaceLowest == o.surfaceLowest && surfaceRaised == o.surfaceRaised &&
           surfaceHigh == o.surfaceHigh && surfaceHighest == o.surfaceHighest && divider == o.divider &&
           borderStrong == o.borderStrong && textMuted == o.textMuted && textSecondary == o.textSecondary &&
           textPrimary == o.textPrimary && primaryOverlay == o.primaryOverlay &&
           skeletonBase == o.skeletonBase && skeletonHighlight == o.skeletonHighlight &&
           success == o.success && warning == o.warning && danger == o.danger;
}

}  // namespace tavix
