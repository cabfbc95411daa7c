/*
 * Feeds the actor page from one asynchronous profile. refresh() stores the current state and emits
 * changed(), after which the getters derive their texts and lists from that stored state, so
 * nothing new shows until refresh() is called again. Without a value the getters for name,
 * portrait, chips and titles give empty results. Films and series are filtered from the
 * filmography on demand, and the open methods repeat the same filter to turn a card index back
 * into a channel.
 */
#include "core/detail/actor_profile_screen_model.h"

#include <QCoreApplication>
#include <memory>

#include "core/widgets/channel_value.h"

namespace tavix {

QString actorHeaderPortrait(const QString& profileUrl) {
    QString url = profileUrl;
    const qsizetype at = url.indexOf(QLatin1String("/w185/"));
    // The 6 is the length of "/w185/", so "/w185/a.jpg" becomes "/w780/a.jpg". Matching both
    // slashes keeps a file name that merely contains w185 untouched.
    if (at >= 0)
        url.replace(at, 6, QStringLiteral("/w780/"));
    return url;
}

QStringList actorFactChips(const ActorProfile& profile) {
    QStringList chips;
    // The text id must have a place marker, since arg() puts the value into the translated text.
    const auto add = [&chips](const std::optional<QString>& value, const char* id) {
        if (value && !value->isEmpty())
            chips.append(qtTrId(id).arg(*value));
    };
    add(profile.knownFor, "actor_known_for");
    add(profile.birthday, "actor_born");
    add(profile.placeOfBirth, "actor_place_of_birth");
    add(profile.deathday, "actor_died");
    return chips;
}

bool filmographyCardKeepsRight(int index, int count, int columns) {
    if (index < 0 || index >= count)
        return false;
    // With 10 cards in 4 columns the indexes 3, 7 and 9 keep the arrow. The columns check also
    // guards the remainder against a division by zero before the grid has been laid out.
    return index == count - 1 || (columns > 0 && (index + 1) % columns == 0);
}

ActorProfileScreenModel::ActorProfileScreenModel(ActorProfileScreenInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {}

void ActorProfileScreenModel::refresh() {
    m_profile = m_inputs.profile ? m_inputs.profile() : AsyncValue<ActorProfile>();
    Q_EMIT changed();
}

QString ActorProfileScreenModel::status() const {
    // The value is asked for first, so a state that carries both a value and an error still shows
    // the data.
    if (m_profile.hasValue())
        return QStringLiteral("data");
    if (m_profile.hasError())
        return QStringLiteral("error");
    return QStringLiteral("loading");
}

QString ActorProfileScreenModel::name() const {
    return m_profile.hasValue() ? m_profile.value().name : QString();
}

QString ActorProfileScreenModel::portraitUrl() const {
    if (!m_profile.hasValue() || !m_profile.value().profileUrl)
        return QString();
    return actorHeaderPortrait(*m_profile.value().profileUrl);
}

QStringList ActorProfileScreenModel::chips() const {
    return m_profile.hasValue() ? actorFactChips(m_profile.value()) : QStringList();
}

// Keeps the filmography's order, which both the shown lists and the open methods rely on for their
// indexes.
QList<Channel> ActorProfileScreenModel::ofType(const QString& type) const {
    QList<Channel> titles;
    if (!m_profile.hasValue())
        return titles;
    for (const Channel& channel : m_profile.value().filmography) {
        if (channel.type() == type)
            titles.append(channel);
    }
    return titles;
}

namespace {

QVariantList actorChannelValues(const QList<Channel>& channels) {
    QVariantList values;
    // Wraps a shared copy of the channel, so a value held by the page stays valid after the next
    // refresh() replaces the profile.
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

}  // namespace

QVariantList ActorProfileScreenModel::movies() const {
    return actorChannelValues(ofType(QStringLiteral("movie")));
}

QVariantList ActorProfileScreenModel::series() const {
    return actorChannelValues(ofType(QStringLiteral("series")));
}

void ActorProfileScreenModel::retry() {
    if (m_inputs.reload)
        m_inputs.reload();
}

void ActorProfileScreenModel::open(const QList<Channel>& titles, int index) {
    // An index from a card can be stale once the list has shrunk, so one out of range is ignored.
    if (index < 0 || index >= titles.size() || !m_inputs.push)
        return;
    m_inputs.push(titles.at(index).detailRoute());
}

void ActorProfileScreenModel::openMovie(int index) {
    // The index counts within the films alone, as in movies(), not within the whole filmography.
    open(ofType(QStringLiteral("movie")), index);
}

void ActorProfileScreenModel::openSeries(int index) {
    open(ofType(QStringLiteral("series")), index);
}

}  // namespace tavix
