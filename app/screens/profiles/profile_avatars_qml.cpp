/*
 * Passes avatar questions from QML on to the avatar namespace and hands the answers back as
 * strings, lists and maps that script can read. An empty string stands for a missing value in both
 * directions: optionalText turns an incoming one into no value, and imageSource returns one when
 * there is no picture. No state is kept here, so the answers depend on the arguments and on the
 * avatar functions alone.
 */
#include "profile_avatars_qml.h"

#include <QUrl>

#include "core/onboarding/profile_creation.h"
#include "core/profiles/profile_avatar.h"

namespace tavix {

namespace {

std::optional<QString> optionalText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString providerSource(const QString& url) {
    if (url.isEmpty())
        return QString();
    return QStringLiteral("image://avatar/") + QString::fromLatin1(QUrl::toPercentEncoding(url));
}

}  // namespace

ProfileAvatarsQml* ProfileAvatarsQml::create(QQmlEngine*, QJSEngine*) {
    return new ProfileAvatarsQml();
}

QStringList ProfileAvatarsQml::styles() const {
    return avatar::styles();
}

QStringList ProfileAvatarsQml::seeds() const {
    return avatar::seeds();
}

QString ProfileAvatarsQml::defaultValue() const {
    return QString::fromLatin1(kDefaultAvatarValue);
}

QString ProfileAvatarsQml::styleName(const QString& style) const {
    return avatar::styleName(style);
}

QString ProfileAvatarsQml::imageSource(const QString& value, const QString& baseUrl) const {
    const auto parsed = avatar::parseDiceBear(value);
    // A value that names no generated picture leaves the source empty, which tells the view to
    // draw option() instead.
    if (!parsed)
        return QString();
    return providerSource(avatar::diceBearUrl(baseUrl, parsed->style, parsed->seed));
}

QString ProfileAvatarsQml::pickerImageSource(const QString& style, const QString& seed,
                                             const QString& baseUrl) const {
    return providerSource(avatar::diceBearUrl(baseUrl, style, seed));
}

QVariantMap ProfileAvatarsQml::option(const QString& value, const QString& name) const {
    const auto& option = avatar::optionForValue(optionalText(value), optionalText(name));
    return {{QStringLiteral("icon"), option.icon}, {QStringLiteral("color"), avatar::rgbText(option.rgb)}};
}

QString ProfileAvatarsQml::tileColor(const QString& value, const QString& name, bool kids) const {
    return avatar::rgbText(avatar::tileRgb(optionalText(value), optionalText(name), kids));
}

QString ProfileAvatarsQml::makeId(const QString& style, const QString& seed) const {
    return avatar::makeDiceBearId(style, seed);
}

int ProfileAvatarsQml::initialStyleIndex(const QString& value) const {
    return avatar::initialStyleIndex(optionalText(value));
}

QVariantMap ProfileAvatarsQml::gridMove(int index, int key) const {
    avatar::GridKey direction;
    switch (key) {
        case Qt::Key_Left:
            direction = avatar::GridKey::Left;
            break;
        case Qt::Key_Right:
            direction = avatar::GridKey::Right;
            break;
        case Qt::Key_Up:
            direction = avatar::GridKey::Up;
            break;
        case Qt::Key_Down:
            direction = avatar::GridKey::Down;
            break;
        default:
            // Other keys are reported as not consumed, so the view can let them travel on.
            return {{QStringLiteral("consumed"), false}, {QStringLiteral("target"), -1}};
    }
    const auto move = avatar::gridMove(index, direction);
    // Script gets -1 where the move names no target cell.
    return {{QStringLiteral("consumed"), move.consumed},
            {QStringLiteral("target"), move.target.value_or(-1)}};
}

}  // namespace tavix
