#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavix::avatar {

// A profile's avatar is one text value: "dicebear:" + style + ":" + seed for
// a drawn avatar (the seed may itself hold ":"), or one of the ten legacy
// icon options. Anything else is drawn through the option the profile's name
// hashes to.

inline constexpr auto kDiceBearPrefix = "dicebear:";

// The three style keys, in the chooser's order; their shown names.
const QStringList& styles();
QString styleName(const QString& style);
// The twelve seeds the chooser offers, in order.
const QStringList& seeds();

struct DiceBearAvatar {
    QString style;
    QString seed;
    bool operator==(const DiceBearAvatar&) const = default;
};

QString makeDiceBearId(const QString& style, const QString& seed);
bool isDiceBearAvatar(const std::optional<QString>& value);
// None unless the value starts with the prefix, names one of the three styles
// and has a seed part (which may be empty text after the colon).
std::optional<DiceBearAvatar> parseDiceBear(const QString& value);
// `base` + "/9.x/" + style + "/svg?seed=" + the seed encoded as one URI
// component. Empty when `base` is empty or the style is not one of the
// three: no request is made then.
QString diceBearUrl(const QString& base, const QString& style, const QString& seed);

// The ten legacy options: value, icon name of the app's icon set, colour.
struct AvatarOption {
    QString value;
    QString icon;
    // 0xRRGGBB
    quint32 rgb = 0;
};
const QList<AvatarOption>& options();

// 32-bit FNV-1a over the UTF-16 code units (low byte, then high byte):
// the same number for the same text on every run and machine.
quint32 stableTextHash(const QString& text);

// The option of a value: the option with that value, else the one at the
// hash of the fallback (else the value, else "") modulo 10.
int optionIndexForValue(const std::optional<QString>& value, const std::optional<QString>& fallback);
const AvatarOption& optionForValue(const std::optional<QString>& value,
                                   const std::optional<QString>& fallback);

inline constexpr quint32 kKidsTileRgb = 0xE39AAB;
// The tile behind an avatar: the kids colour for a kids profile, else the
// option colour mixed 42 % towards white.
quint32 tileRgb(const std::optional<QString>& value, const std::optional<QString>& name, bool kids);
// "#rrggbb"
QString rgbText(quint32 rgb);

// The chooser opens on the style of the current value, else the first.
int initialStyleIndex(const std::optional<QString>& value);

// Key moves in the chooser's grid of 12 cells, 6 to a row.
enum class GridKey { Left, Right, Up, Down };
struct GridMove {
    // Whether the grid keeps the key.
    bool consumed = false;
    // The cell that takes the focus; none when the focus stays or leaves.
    std::optional<int> target;
};
GridMove gridMove(int index, GridKey key, int count = 12, int columns = 6);

}  // namespace tavix::avatar
