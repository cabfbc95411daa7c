#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "models/source.h"

namespace tavix {

// What the "Existing" tab works with.
struct ExistingSourcePickerDependencies {
    // Attaches the account's source to the current profile.
    std::function<QCoro::Task<void>(QString sourceId)> link;
    // After a link: the response cache and the source and catalogue holders.
    std::function<QCoro::Task<void>()> afterLinked;
    // The display language; empty when no localisation is installed.
    std::function<QString()> language;
    std::function<void(const QString& text, int durationMs)> showNotice;
};

// The "Existing" tab of the add-source page: the account's sources that the
// current profile does not have yet, and linking one of them.
class ExistingSourcePickerModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY listsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listsChanged)
    // One map per candidate: id, name, xtream (bool).
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY listsChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(bool linking READ linking NOTIFY linkingChanged)
public:
    static constexpr int kNoticeMs = 4000;

    explicit ExistingSourcePickerModel(ExistingSourcePickerDependencies deps, QObject* parent = nullptr);

    // The account's sources and the current profile's, as their holders have them.
    void setLists(const AsyncValue<QList<Source>>& account, const AsyncValue<QList<Source>>& profile);

    QString status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    QVariantList candidates() const;
    QString emptyText() const;
    bool linking() const { return m_linking; }
    const QList<Source>& candidateSources() const { return m_candidates; }

    // A tap on a row; ignored while a link runs or for an unknown id.
    Q_INVOKABLE void link(const QString& sourceId);
    QCoro::Task<void> linkSource(Source source);

Q_SIGNALS:
    void listsChanged();
    void linkingChanged();
    // The source was linked: the page closes.
    void linked();

private:
    QString language() const;
    void setLinking(bool linking);

    ExistingSourcePickerDependencies m_deps;
    QString m_status = QStringLiteral("loading");
    QString m_errorText;
    QList<Source> m_candidates;
    bool m_linking = false;
};

}  // namespace tavix
