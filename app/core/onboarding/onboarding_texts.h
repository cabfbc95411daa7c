#pragma once

#include <QString>
#include <QStringList>

namespace tavix::onboarding_texts {

// The messages of the first-profile pages, the profile wizard and its source
// form, in the display language. Labels that only QML shows are listed in
// allIds() too.

QString pinMustBeFourDigits();
QString pinsDoNotMatch();
QString sourceAlreadyExists();
QString profileLimitReached();
QString unsupportedGuideFormat();
QString noInternet();
QString takingLonger();
QString temporarilyUnavailable();
QString inMaintenance();
QString tooManyAttempts();
QString createFailed();
QString retry();
// "New profile · 2/3"
QString wizardTitle(int step);
// The kids age as the pages write it, the same in every language: "7 ans".
QString kidsAge(int age);

// Every message id of these pages, QML labels included.
QStringList allIds();

}  // namespace tavix::onboarding_texts
