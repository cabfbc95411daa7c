/*
 * Reads and builds the avatar text of a profile and derives what is drawn from it: an image
 * address, a legacy icon option or a tile colour. Values that match no option fall back to a
 * stable hash, so the same name gets the same icon and colour each time. The style and option
 * lists are shared constants whose order matters, since other functions work with indexes into
 * them.
 */
#include "core/profiles/profile_avatar.h"

#include <QUrl>
#include <cmath>

namespace tavix::avatar {

namespace {

constexpr quint32 kFnvOffset = 2166136261u;
constexpr quint32 kFnvPrime = 16777619u;

}  // namespace

const QStringList& styles() {
    static const QStringList list{QStringLiteral("lorelei"), QStringLiteral("notionists"),
                                  QStringLiteral("thumbs")};
    return list;
}

QString styleName(const QString& style) {
    if (style.isEmpty())
        return style;
    return style.at(0).toUpper() + style.mid(1);
}

const QStringList& seeds() {
    static const QStringList list{QStringLiteral("Felix"), QStringLiteral("Mia"),  QStringLiteral("Leo"),
                                  QStringLiteral("Luna"),  QStringLiteral("Max"),  QStringLiteral("Zoe"),
                                  QStringLiteral("Oscar"), QStringLiteral("Lily"), QStringLiteral("Charlie"),
                                  QStringLiteral("Nala"),  QStringLiteral("Ruby"), QStringLiteral("Finn")};
    return list;
}

QString makeDiceBearId(const QString& style, const QString& seed) {
    return QLatin1String(kDiceBearPrefix) + style + QLatin1Char(':') + seed;
}

bool isDiceBearAvatar(const std::optional<QString>& value) {
    return value && value->startsWith(QLatin1String(kDiceBearPrefix));
}

std::optional<DiceBearAvatar> parseDiceBear(const QString& value) {
    if (!value.startsWith(QLatin1String(kDiceBearPrefix)))
        return std::nullopt;
    const QString rest = value.mid(qsizetype(qstrlen(kDiceBearPrefix)));
    // Only the first colon after the prefix separates the parts: "dicebear:lorelei:a:b" gives
    // style "lorelei" and seed "a:b".
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString style = rest.left(colon);
    if (!styles().contains(style))
        return std::nullopt;
    return DiceBearAvatar{style, rest.mid(colon + 1)};
}

QString diceBearUrl(const QString& base, const QString& style, const QString& seed) {
    if (base.isEmpty() || !styles().contains(style))
        return QString();
    QString root = base;
    // The path added below starts with a slash, so trailing ones are removed to avoid doubling it.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // As encodeURIComponent: everything but the unreserved marks.
    const QByteArray encoded = QUrl::toPercentEncoding(seed, "!'()*");
    return root + QStringLiteral("/9.x/") + style + QStringLiteral("/svg?seed=") +
           QString::fromLatin1(encoded);
}

// The hash fallback picks by position and list size, so adding, removing or reordering entries
// changes the icon and colour of profiles that rely on it.
const QList<AvatarOption>& options() {
    static const QList<AvatarOption> list{
        {QStringLiteral("person"), QStringLiteral("person"), 0x2196F3},
        {QStringLiteral("face"), QStringLiteral("face"), 0xF44336},
        {QStringLiteral("face_2"), QStringLiteral("face_2"), 0x4CAF50},
        {QStringLiteral("face_3"), QStringLiteral("face_3"), 0x9C27B0},
        {QStringLiteral("face_4"), QStringLiteral("face_4"), 0xFF9800},
        {QStringLiteral("face_5"), QStringLiteral("face_5"), 0x009688},
        {QStringLiteral("face_6"), QStringLiteral("face_6"), 0xE91E63},
        {QStringLiteral("child_care"), QStringLiteral("child_care"), 0x3F51B5},
        {QStringLiteral("pets"), QStringLiteral("pets"), 0xFF5722},
        {QStringLiteral("sports_esports"), QStringLiteral("sports_esports"), 0x00BCD4},
    };
    return list;
}

quint32 stableTextHash(const QString& text) {
    quint32 hash = kFnvOffset;
    // Unsigned overflow wraps, as the hash needs. Splitting each unit by shifts makes the result
    // independent of the machine's byte order: "A" feeds 0x41, then 0x00.
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        hash = (hash ^ quint32(code & 0xFF)) * kFnvPrime;
        hash = (hash ^ quint32(code >> 8)) * kFnvPrime;
    }
    return hash;
}

int optionIndexForValue(const std::optional<QString>& value, const std::optional<QString>& fallback) {
    const auto& list = options();
    if (value) {
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).value == *value)
                return i;
        }
    }
    // With a fallback given, an unknown value plays no part: two profiles of the same name get the
    // same option whatever their unknown values are.
    const QString key = fallback ? *fallback : value.value_or(QString());
    // Unsigned already: its "absolute value" is itself.
    return int(stableTextHash(key) % quint32(list.size()));
}

// The reference points into the static list and stays valid for the life of the program.
const AvatarOption& optionForValue(const std::optional<QString>& value,
                                   const std::optional<QString>& fallback) {
    return options().at(optionIndexForValue(value, fallback));
}

quint32 tileRgb(const std::optional<QString>& value, const std::optional<QString>& name, bool kids) {
    if (kids)
        return kKidsTileRgb;
    const quint32 rgb = optionForValue(value, name).rgb;
    // Moves a channel 42 % of its distance to 255, so it can't overflow into the next one:
    // 0x2196F3 becomes 0x7EC2F8 (33 to 126, 150 to 194, 243 to 248).
    const auto mix = [](quint32 channel) {
        return quint32(std::lround(double(channel) + (255.0 - double(channel)) * 0.42));
    };
    return (mix((rgb >> 16) & 0xFF) << 16) | (mix((rgb >> 8) & 0xFF) << 8) | mix(rgb & 0xFF);
}

QString rgbText(quint32 rgb) {
    // Padded with zeros to six digits, so 0x009688 gives "#009688" and not a shorter text.
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

int initialStyleIndex(const std::optional<QString>& value) {
    if (!value)
        return 0;
    const auto parsed = parseDiceBear(*value);
    // parseDiceBear() accepts listed styles only, so indexOf() finds the style here.
    return parsed ? int(styles().indexOf(parsed->style)) : 0;
}

// Left and Right run through the cells in reading order, so Right from 5 goes to 6 in the next
// row; at either end the key is kept but the focus stays. Up and Down keep the key only when a
// cell lies there: with 12 cells, Down from 3 goes to 9, while Down from 7 is left to the
// surroundings.
GridMove gridMove(int index, GridKey key, int count, int columns) {
    switch (key) {
        case GridKey::Right:
            return {true, index + 1 < count ? std::optional<int>(index + 1) : std::nullopt};
        case GridKey::Left:
            return {true, index > 0 ? std::optional<int>(index - 1) : std::nullopt};
        case GridKey::Down:
            if (index + columns < count)
                return {true, index + columns};
            return {false, std::nullopt};
        case GridKey::Up:
            if (index - columns >= 0)
                return {true, index - columns};
            return {false, std::nullopt};
    }
    return {};
}

}  // namespace tavix::avatar
