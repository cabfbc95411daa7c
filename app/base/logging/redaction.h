#pragma once

#include <QString>
#include <QStringView>
#include <QVariantMap>

namespace tavix {

// The one redaction helper of the program. Every log line, console line, error
// text shown to the user or stored, crash event and breadcrumb goes through it
// before it leaves the code that produced it.
//
// Removes: bearer tokens (any letter case), user names, passwords, PINs, tokens,
// API keys and secrets in query strings (also "user=" and "pass=") and JSON
// text, authorisation values (also "Authorization: Basic …"), the user part of
// any address (scheme://USER:PASS@host), and the user name and password of
// Xtream addresses (/live|movie|series|timeshift|playlist/USER/PASS/... and the
// short form http://host/USER/PASS/12345). Redacting twice gives the same text
// as redacting once. Safe to call from any thread.
QString redactSecrets(QStringView text);

// The same for a data map: top-level text values are redacted; every other value
// (numbers, booleans, lists, nested maps) is copied untouched and keys are never
// changed.
QVariantMap redactSecrets(const QVariantMap& data);

}  // namespace tavix
