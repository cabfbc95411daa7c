#include "base/logging/redaction.h"

#include <QRegularExpression>
#include <array>

namespace tavix {

namespace {

struct RedactionRule {
    QRegularExpression pattern;
    QString replacement;
};

using Rules = std::array<RedactionRule, 11>;

RedactionRule rule(const QString& pattern, const char* replacement, bool caseInsensitive) {
    // Unicode white space counts as white space, so a token after a no-break
    // space is caught as well.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    RedactionRule result{QRegularExpression(pattern, options), QString::fromLatin1(replacement)};
    Q_ASSERT(result.pattern.isValid());
    // Compile (and JIT) now: afterwards matching only reads the pattern, which
    // makes the shared rules safe to use from several threads at once.
    result.pattern.optimize();
    return result;
}

RedactionRule rule(const char* pattern, const char* replacement, bool caseInsensitive) {
    return rule(QString::fromLatin1(pattern), replacement, caseInsensitive);
}

// Key names whose values are secrets, beyond the fixed ones of the first rules:
// anything ending in "password", "token", "secret" or "apikey"/"api_key", and a
// PIN as "pin", "..._pin", "...-pin" or camel-cased "...Pin" (but not "spin").
QString secretKey() {
    return QStringLiteral(R"re([A-Za-z0-9_\-]*(?:password|token|secret|api[_\-]?key|user_?name))re"
                          R"re(|(?:[A-Za-z0-9_\-]*[_\-.])?pin|[A-Za-z0-9_\-]*(?-i:[a-z0-9]P)in)re");
}

// A query value. Qt's texts show an address with its encoded spaces decoded,
// so a value may hold single spaces; it is read across them only when it
// plainly goes on to the next parameter, the fragment or the " - " after
// which Qt's "Error transferring ADDRESS - server replied: …" goes on, and
// otherwise ends at the first blank.
QString queryValue() {
    return QStringLiteral(R"re(([^&\s]+(?: +[^&\s]+)*(?=&|#| - )|[^&\s]+))re");
}

// One path segment of an address, with the single spaces Qt shows for
// encoded ones.
QString pathSegment() {
    return QStringLiteral(R"re([^/\s?#]+(?: +[^/\s?#]+)*)re");
}

const Rules& rules() {
    // The first five rules, in this order and with these replacements, are the
    // logger's historical redaction; exported logs and their readers rely on the
    // exact output (including the lower-cased "authorization" key with the blanks
    // around the colon dropped). The others widen it and must keep every earlier
    // output unchanged.
    static const Rules kRules = {
        // Bearer tokens. "Bearer" is caught anywhere (as it always was); other
        // letter cases only as a word of their own, so "cupbearer" stays prose.
        // A token68 value: letters, digits and "-._~+/", then any "=" padding.
        rule(R"re((Bearer|(?<![A-Za-z])(?i:bearer))\s+[A-Za-z0-9\-_\.~+/]+=*)re", R"re(\1 [REDACTED])re",
             false),
        rule(QStringLiteral("(username|password)=") + queryValue(), R"re(\1=[REDACTED])re", true),
        rule(R"re("authorization"\s*:\s*"([^"]+)")re", R"re("authorization":"[REDACTED]")re", true),
        // Secret keys in JSON text. It runs before the two narrower key rules
        // below because it reads escaped quotes inside the value, which they
        // would stop at, leaving the rest of a password behind. For plain values
        // its output is the one they would give. Bare numbers are caught too, as
        // a PIN is often sent as one.
        rule(QStringLiteral("\"(") + secretKey() +
                 QStringLiteral(R"re()"\s*:\s*(?:"(?!")[^"\\]*(?:\\.[^"\\]*)*"|-?[0-9][0-9.eE+\-]*))re"),
             R"re("\1":"[REDACTED]")re", true),
        rule(R"re("(access_token|refresh_token)"\s*:\s*"([^"]+)")re", R"re("\1":"[REDACTED]")re", true),
        rule(R"re("(xtreamPassword|xtream_password)"\s*:\s*"([^"]+)")re", R"re("\1":"[REDACTED]")re", true),
        // Secret keys in query strings (user name and password are rule 2). The
        // key has to start the parameter, so "spin=2" is not a PIN.
        // Xtream panels and M3U hosts also take the account as "user" and "pass".
        rule(
            QStringLiteral("(?<![A-Za-z0-9])(") + secretKey() + QStringLiteral("|user|pass)=") + queryValue(),
            R"re(\1=[REDACTED])re", true),
        // Xtream stream addresses carry the user name and password as path
        // segments. QUrl::toString() shows an encoded space as a space, so a
        // segment may hold single spaces between its characters.
        rule(QStringLiteral("/(live|movie|series|timeshift|playlist)/") + pathSegment() + QLatin1Char('/') +
                 pathSegment() + QLatin1Char('/'),
             R"re(/\1/[REDACTED]/[REDACTED]/)re", true),
        // The user part of any address ("scheme://user:pass@host"). Greedy up
        // to the authority's last "@", as a raw playlist line may hold an
        // unencoded one in the password. Before the short form below, which
        // reads the host without blanks.
        rule(QStringLiteral("://") + QStringLiteral(R"re([^/\s?#]+(?: +[^/\s?#]+)*@)re"), "://[REDACTED]@",
             false),
        // The short live form "http://host/USER/PASS/12345[.ext]": exactly
        // three segments right after the host, the last a stream number that
        // ends the path.
        rule(QStringLiteral("(://[^/\\s?#]+)/") + pathSegment() + QLatin1Char('/') + pathSegment() +
                 QStringLiteral(R"re(/([0-9]+(?:\.[A-Za-z0-9]+)?)(?![A-Za-z0-9_\-/%~+]))re"),
             R"re(\1/[REDACTED]/[REDACTED]/\2)re", true),
        // Basic credentials in a header, as text ("Authorization: Basic …")
        // or as a pair of quoted texts; the JSON form is the third rule's.
        rule(R"re(((?:proxy-)?authorization["']?\s*[:=,]\s*["']?\s*basic\s+)[A-Za-z0-9\-_\.~+/]+=*)re",
             R"re(\1[REDACTED])re", true),
    };
    return kRules;
}

// Matches wherever any rule could match: each rule's match contains one of these
// pieces. Most lines hold none of them, and one search is far cheaper than
// running every rule (each search has a fixed cost of its own).
const QRegularExpression& anyRuleHint() {
    static const QRegularExpression kHint = [] {
        QRegularExpression re(
            QStringLiteral(
                R"re(bearer|user(?:_?name)?[="]|pass(?:word)?[="]|authorization|token[="])re"
                R"re(|secret[="]|key[="]|pin[="]|/(?:live|movie|series|timeshift|playlist)/|://)re"),
            QRegularExpression::CaseInsensitiveOption);
        re.optimize();
        return re;
    }();
    return kHint;
}

}  // namespace

QString redactSecrets(QStringView text) {
    if (!anyRuleHint().match(text).hasMatch()) {
        return text.toString();
    }
    QString result = text.toString();
    for (const RedactionRule& r : rules()) {
        result.replace(r.pattern, r.replacement);
    }
    return result;
}

QVariantMap redactSecrets(const QVariantMap& data) {
    QVariantMap result = data;
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (it.value().metaType().id() == QMetaType::QString) {
            it.value() = redactSecrets(it.value().toString());
        }
    }
    return result;
}

}  // namespace tavix
