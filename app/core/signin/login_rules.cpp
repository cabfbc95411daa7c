/*
 * Holds the stateless checks behind the sign-in form: an address pattern, and a password score
 * from 0 to 4 that two lookups turn into a label and a colour role.
 */
#include "core/signin/login_rules.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/signin/signin_texts.h"

namespace tavix::login_rules {

bool isValidEmail(const QString& email) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[a-zA-Z0-9._%+\-]+@[a-zA-Z0-9.\-]+\.[a-zA-Z]{2,}$)"));
    return pattern.match(email).hasMatch();
}

int passwordStrength(const QString& password) {
    if (password.isEmpty())
        return 0;
    // Length outranks variety: "Ab1!" scores 1 despite its four kinds of character.
    if (password.size() < kMinPasswordLength)
        return 1;
    bool capital = false;
    bool digit = false;
    bool other = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        // Only ASCII ranges are tested, so an accented capital or a space counts as other.
        if (u >= u'A' && u <= u'Z')
            capital = true;
        else if (u >= u'0' && u <= u'9')
            digit = true;
        else if (!(u >= u'a' && u <= u'z'))
            other = true;
    }
    // "Abcdefg!" would add up to 3 without this rule, as it has no digit; "Abcdefg1" does stay at
    // 3.
    if (capital && other)
        return 4;
    const int level = 1 + (capital ? 1 : 0) + (digit ? 1 : 0) + (other ? 1 : 0);
    return std::clamp(level, 1, 4);
}

QString strengthLabel(int level) {
    switch (level) {
        case 1:
            return signin_texts::weakPassword();
        case 2:
            return signin_texts::mediumPassword();
        case 3:
        case 4:
            return signin_texts::strongPassword();
        default:
            return QString();
    }
}

QString strengthRole(int level) {
    switch (level) {
        case 1:
            return QStringLiteral("error");
        case 2:
            return QStringLiteral("warning");
        case 3:
        case 4:
            return QStringLiteral("success");
        default:
            return QString();
    }
}

}  // namespace tavix::login_rules
