#pragma once

#include <QString>

namespace tavix::signin_texts {

// The sign-in pages' own messages in the display language. Texts that only
// labels of the pages show live in their QML files.

QString invalidEmail();
QString shortPassword();
QString passwordMismatch();
QString serversTrouble();
QString followIncident();
QString weakPassword();
QString mediumPassword();
QString strongPassword();

QString codeFailed();

QString linkSucceeded();
QString codeNotFound();
QString linkFailed();

// Every message id of the sign-in pages, QML labels included (for checks
// that each language has them all).
QStringList allIds();

}  // namespace tavix::signin_texts
