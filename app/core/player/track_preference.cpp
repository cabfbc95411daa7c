/*
 * Remembers which audio or subtitle track was chosen in a form that can be matched against the
 * tracks of another stream. A preference is made from a track, or read back from JSON, with its
 * language normalised and its title cut into tokens. Scoring treats each candidate track the same
 * way and compares the two, and findBestAudio() and findBestSubtitle() return the highest score
 * above zero. Normalising and tokenizing must stay the same on both sides, or equal tracks stop
 * matching.
 */
#include "core/player/track_preference.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace tavix {

namespace {

// Several three-letter codes can stand for one language, so both "fre" and "fra" lead to "fr", and
// "nor", "nob" and "nno" all lead to "no".
const QHash<QString, QString>& threeLetterCodes() {
    static const QHash<QString, QString> codes = {
        {"eng", "en"}, {"fre", "fr"}, {"fra", "fr"}, {"spa", "es"}, {"ger", "de"}, {"deu", "de"},
        {"ita", "it"}, {"por", "pt"}, {"rus", "ru"}, {"jpn", "ja"}, {"kor", "ko"}, {"chi", "zh"},
        {"zho", "zh"}, {"ara", "ar"}, {"dut", "nl"}, {"nld", "nl"}, {"pol", "pl"}, {"tur", "tr"},
        {"swe", "sv"}, {"dan", "da"}, {"nor", "no"}, {"nob", "no"}, {"nno", "no"}, {"fin", "fi"},
        {"cze", "cs"}, {"ces", "cs"}, {"gre", "el"}, {"ell", "el"}, {"heb", "he"}, {"hin", "hi"},
        {"tha", "th"}, {"vie", "vi"}, {"ind", "id"}, {"ron", "ro"}, {"rum", "ro"}, {"hun", "hu"},
        {"ukr", "uk"}, {"bul", "bg"}, {"cat", "ca"},
    };
    return codes;
}

// Words too general to tell tracks apart. Kept as tokens, they would earn points for nearly
// unrelated titles.
const QSet<QString>& stopWords() {
    static const QSet<QString> words = {"audio", "subtitle", "subtitles", "sub", "subs", "track", "language",
                                        "lang",  "default",  "auto",      "the", "and",  "for",   "of"};
    return words;
}

const QSet<QString>& forcedTokens() {
    static const QSet<QString> tokens = {"forced", "force", "forces"};
    return tokens;
}

// The optional part keeps a channel layout such as "5.1" in one token. Only lower-case ASCII
// matches, so the text must be lowered and folded first.
const QRegularExpression& tokenPattern() {
    static const QRegularExpression pattern(QStringLiteral("[a-z0-9]+(?:\\.[0-9]+)?"));
    return pattern;
}

// Knows lower-case letters only. Without it the pattern would break "français" into "fran" and
// "ais" instead of giving "francais".
QChar foldAccent(QChar c) {
    switch (c.unicode()) {
        case u'à':
        case u'á':
        case u'â':
        case u'ä':
        case u'ã':
        case u'å':
            return QLatin1Char('a');
        case u'ç':
            return QLatin1Char('c');
        case u'è':
        case u'é':
        case u'ê':
        case u'ë':
            return QLatin1Char('e');
        case u'ì':
        case u'í':
        case u'î':
        case u'ï':
            return QLatin1Char('i');
        case u'ò':
        case u'ó':
        case u'ô':
        case u'ö':
        case u'õ':
            return QLatin1Char('o');
        case u'ù':
        case u'ú':
        case u'û':
        case u'ü':
            return QLatin1Char('u');
        case u'ñ':
            return QLatin1Char('n');
        case u'ý':
        case u'ÿ':
            return QLatin1Char('y');
        default:
            return c;
    }
}

bool isAsciiLetters(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 'a' || c.unicode() > 'z')
            return false;
    }
    return true;
}

// 0 without a preferred language or a track language, 100 for the same
// language, -1 (excluded) for another.
int languageBase(const std::optional<QString>& preferred, const std::optional<QString>& trackLanguage) {
    if (!preferred)
        return 0;
    // The preferred language is already normalised by the factories, so only the track's code is
    // treated here. An untagged track gets 0 rather than being excluded and can still win by its
    // title.
    const std::optional<QString> language = normalizeLanguage(trackLanguage);
    if (!language)
        return 0;
    return *language == *preferred ? 100 : -1;
}

int titleOverlap(const QStringList& preferred, const QStringList& trackTokens) {
    if (preferred.isEmpty() || trackTokens.isEmpty())
        return 0;
    int overlap = 0;
    // Each shared token adds 5, so it would take 20 of them to equal the 100 points of a matching
    // language.
    for (const QString& token : preferred) {
        if (trackTokens.contains(token))
            overlap += 5;
    }
    return overlap;
}

bool isChoiceEntry(const QString& id) {
    return id == track_id::kAuto || id == track_id::kNo;
}

template <typename Track, typename Score>
std::optional<Track> bestOf(const QList<Track>& tracks, Score score) {
    std::optional<Track> best;
    // Starting at 0 with a strict comparison means that a track with nothing in common is not
    // chosen, and that the earlier of two equal tracks wins.
    int bestScore = 0;
    for (const Track& track : tracks) {
        if (isChoiceEntry(track.id))
            continue;
        const int s = score(track);
        if (s > bestScore) {
            bestScore = s;
            best = track;
        }
    }
    return best;
}

QString jsonText(const QJsonValue& value) {
    // A one-element array is the shortest way to have Qt escape a lone value.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

std::optional<QString> textOf(const QJsonValue& value) {
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

}  // namespace

std::optional<QString> normalizeLanguage(const std::optional<QString>& code) {
    if (!code)
        return std::nullopt;
    QString text = code->trimmed().toLower();
    if (text.isEmpty() || text == QLatin1String("und") || text == QLatin1String("undetermined") ||
        text == QLatin1String("mul"))
        return std::nullopt;
    // The region is cut off before the table lookup, so "eng-US" becomes "eng" and then "en".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('_')) {
            text.truncate(i);
            break;
        }
    }
    // "-US" alone names no language.
    if (text.isEmpty())
        return std::nullopt;
    // A three-letter code missing from the table is returned as it is and still matches itself.
    if (text.size() == 3 && isAsciiLetters(text))
        return threeLetterCodes().value(text, text);
    return text;
}

QStringList tokenizeTitle(const std::optional<QString>& title) {
    if (!title)
        return {};
    // Lowered before folding, because foldAccent() has no upper-case letters.
    QString folded = title->toLower();
    for (QChar& c : folded)
        c = foldAccent(c);
    QStringList tokens;
    auto matches = tokenPattern().globalMatch(folded);
    while (matches.hasNext()) {
        const QString token = matches.next().captured(0);
        // Single characters, general words and repeats are dropped; the rest keep their order.
        // "English Audio 5.1 English" gives "english" and "5.1".
        if (token.size() < 2 || stopWords().contains(token) || tokens.contains(token))
            continue;
        tokens.append(token);
    }
    return tokens;
}

bool hasForcedToken(const QStringList& tokens) {
    for (const QString& token : tokens) {
        if (forcedTokens().contains(token))
            return true;
    }
    return false;
}

TrackPreference TrackPreference::fromAudioTrack(const UnifiedAudioTrack& track) {
    TrackPreference preference;
    preference.language = normalizeLanguage(track.language);
    preference.title = track.title;
    preference.titleTokens = tokenizeTitle(track.title);
    return preference;
}

TrackPreference TrackPreference::fromSubtitleTrack(const UnifiedSubtitleTrack& track) {
    TrackPreference preference;
    preference.language = normalizeLanguage(track.language);
    preference.title = track.title;
    preference.titleTokens = tokenizeTitle(track.title);
    // The flag comes from the title's words alone, which works because "forced" is not a stop
    // word.
    preference.forced = hasForcedToken(preference.titleTokens);
    return preference;
}

// Stands for a deliberate choice of no track: both score methods return -1 for it, so the searches
// find nothing.
TrackPreference TrackPreference::off() {
    TrackPreference preference;
    preference.disabled = true;
    return preference;
}

// Only set members are written; fromJson() reads a missing key as unset or false. toJsonString()
// has its own list of the same members, so a new one must be added to both.
QJsonObject TrackPreference::toJson() const {
    QJsonObject json;
    if (disabled)
        json.insert(QStringLiteral("disabled"), true);
    if (forced)
        json.insert(QStringLiteral("forced"), true);
    if (language)
        json.insert(QStringLiteral("language"), *language);
    if (title)
        json.insert(QStringLiteral("title"), *title);
    if (!titleTokens.isEmpty())
        json.insert(QStringLiteral("titleTokens"), QJsonArray::fromStringList(titleTokens));
    if (channelCount)
        json.insert(QStringLiteral("channelCount"), *channelCount);
    if (codec)
        json.insert(QStringLiteral("codec"), *codec);
    return json;
}

QString TrackPreference::toJsonString() const {
    // QJsonObject sorts its keys; the stored text keeps its own order.
    QStringList members;
    const auto add = [&members](const char* key, const QJsonValue& value) {
        members.append(jsonText(QString::fromLatin1(key)) + QLatin1Char(':') + jsonText(value));
    };
    if (disabled)
        add("disabled", true);
    if (forced)
        add("forced", true);
    if (language)
        add("language", *language);
    if (title)
        add("title", *title);
    if (!titleTokens.isEmpty())
        add("titleTokens", QJsonArray::fromStringList(titleTokens));
    if (channelCount)
        add("channelCount", *channelCount);
    if (codec)
        add("codec", *codec);
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

TrackPreference TrackPreference::fromJson(const QJsonObject& json) {
    TrackPreference preference;
    // Only the JSON value true counts; 1 or "true" reads as false.
    preference.disabled = json.value(QLatin1String("disabled")) == QJsonValue(true);
    // Normalised again because languageBase() compares this value directly: a stored "eng" would
    // otherwise not equal a track's "en".
    preference.language = normalizeLanguage(textOf(json.value(QLatin1String("language"))));
    preference.title = textOf(json.value(QLatin1String("title")));
    for (const QJsonValue& token : json.value(QLatin1String("titleTokens")).toArray()) {
        if (token.isString())
            preference.titleTokens.append(token.toString());
    }
    // A record with a title but no usable tokens gets them rebuilt from the title.
    if (preference.titleTokens.isEmpty() && preference.title)
        preference.titleTokens = tokenizeTitle(preference.title);
    const QJsonValue channels = json.value(QLatin1String("channelCount"));
    if (channels.isDouble()) {
        // A fraction is dropped, so 5.9 reads as 5. The limit below stays under 2^53, where a
        // double still holds every whole number exactly, and keeps the conversion to qint64
        // defined.
        const double count = std::trunc(channels.toDouble());
        // Out of range is as good as absent: nothing scores with it.
        if (std::isfinite(count) && std::abs(count) < 9.0e15)
            preference.channelCount = qint64(count);
    }
    preference.codec = textOf(json.value(QLatin1String("codec")));
    // Has to follow the token steps above: a record without the flag still counts as forced when
    // its tokens say so.
    preference.forced =
        json.value(QLatin1String("forced")) == QJsonValue(true) || hasForcedToken(preference.titleTokens);
    return preference;
}

// Absent means that no preference could be read, which differs from an empty preference and from
// off().
std::optional<TrackPreference> TrackPreference::fromJsonString(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

// A preference for "en" with the token "commentary" gives 105 to an "eng" track titled "Commentary
// 5.1", 5 to the same track without a language, and -1 to a French one.
int TrackPreference::scoreAudio(const UnifiedAudioTrack& track) const {
    if (disabled)
        return -1;
    const int base = languageBase(language, track.language);
    if (base < 0)
        return -1;
    return base + titleOverlap(titleTokens, tokenizeTitle(track.title));
}

int TrackPreference::scoreSubtitle(const UnifiedSubtitleTrack& track) const {
    if (disabled)
        return -1;
    const QStringList tokens = tokenizeTitle(track.title);
    // Must agree both ways: a forced preference rejects full subtitles, and an ordinary one
    // rejects forced tracks even in the right language.
    if (hasForcedToken(tokens) != forced)
        return -1;
    const int base = languageBase(language, track.language);
    if (base < 0)
        return -1;
    // The 2 extra points lift a forced track above the zero floor of bestOf() even when neither
    // language nor title adds anything. "English Forced" in "en" against an "eng" track titled
    // "Forced" gives 100 + 5 + 2 = 107.
    return base + titleOverlap(titleTokens, tokens) + (forced ? 2 : 0);
}

std::optional<UnifiedAudioTrack> TrackPreference::findBestAudio(
    const QList<UnifiedAudioTrack>& tracks) const {
    return bestOf(tracks, [this](const UnifiedAudioTrack& track) { return scoreAudio(track); });
}

std::optional<UnifiedSubtitleTrack> TrackPreference::findBestSubtitle(
    const QList<UnifiedSubtitleTrack>& tracks) const {
    return bestOf(tracks, [this](const UnifiedSubtitleTrack& track) { return scoreSubtitle(track); });
}

}  // namespace tavix
