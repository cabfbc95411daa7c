/*
 * Writes the JSON body of a log upload piece by piece, so that its keys keep a fixed order.
 * valueText() turns one value into JSON text, orderedObject() joins such texts into an object, and
 * the other functions nest these objects. The values in Members are finished JSON, so a plain
 * string must pass valueText() exactly once: without it the quotes and escapes are missing, and
 * twice would quote it again.
 */
#include "core/debuglog/debug_log_upload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>

#include "base/logging/redaction.h"

namespace tavix {

namespace {

using Members = QList<QPair<QString, QByteArray>>;

// The compact JSON text of one value (QJsonDocument only writes arrays and
// objects, so the value is written inside an array and the brackets cut off).
QByteArray valueText(const QJsonValue& value) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the string hi the array text is ["hi"], 6 bytes; the 4 bytes from position 1 are "hi"
    // with its quotes. This works because the compact form adds no blanks or line breaks.
    return wrapped.mid(1, wrapped.size() - 2);
}

// An object whose members keep the given order (QJsonObject sorts its keys).
QByteArray orderedObject(const Members& members) {
    QByteArray text("{");
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            text += ',';
        text += valueText(members.at(i).first);
        text += ':';
        text += members.at(i).second;
    }
    text += '}';
    return text;
}

QByteArray entryText(const LogEntry& entry) {
    const QJsonObject exported = entry.toJson();
    Members members;
    for (const char* key : {"ts", "level", "tag"})
        members.append({QString::fromLatin1(key), valueText(exported.value(QLatin1String(key)))});
    // Redacted before it is escaped, so the redaction sees the plain message and not its JSON
    // escapes.
    members.append({QStringLiteral("message"),
                    valueText(redactSecrets(exported.value(QLatin1String("message")).toString()))});
    const QJsonValue data = exported.value(QLatin1String("data"));
    // An entry without data gives an undefined value here, so the key is left out and not written
    // as null.
    if (data.isObject())
        members.append({QStringLiteral("data"), valueText(data)});
    return orderedObject(members);
}

// Nothing is measured: the keys are all present with fixed values, which are JSON text already and
// so bypass valueText().
QByteArray deviceText() {
    const QByteArray null("null");
    return orderedObject({
        {QStringLiteral("is_tv"), QByteArray("false")},
        {QStringLiteral("manufacturer"), null},
        {QStringLiteral("model"), null},
        {QStringLiteral("brand"), null},
        {QStringLiteral("device"), null},
        {QStringLiteral("memory_class_mb"), null},
        {QStringLiteral("large_memory_class_mb"), null},
        {QStringLiteral("total_memory_mb"), null},
        {QStringLiteral("is_low_ram"), QByteArray("false")},
    });
}

}  // namespace

QByteArray debugLogUploadBody(const DebugLogUploadInfo& info, const QList<LogEntry>& entries) {
    QByteArray list("[");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            list += ',';
        list += entryText(entries.at(i));
    }
    list += ']';
    // Version "2.1" with build "57" gives "2.1 (57)". Both go into a single arg() call, so a "%2"
    // inside the version would stay as it is.
    return orderedObject({
        {QStringLiteral("app_version"),
         valueText(QStringLiteral("%1 (%2)").arg(info.version, info.buildNumber))},
        {QStringLiteral("platform"), valueText(QStringLiteral("linux"))},
        {QStringLiteral("device"), deviceText()},
        {QStringLiteral("profile_id"), valueText(info.profileId)},
        {QStringLiteral("entries"), list},
    });
}

}  // namespace tavix
