#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "base/state/async_value.h"
#include "core/detail/actor_profile.h"

namespace tavix {

// What the actor page reads and calls.
struct ActorProfileScreenInputs {
    std::function<AsyncValue<ActorProfile>()> profile;
    // Invalidates the page's entry (retry and pull to refresh).
    std::function<void()> reload;
    std::function<void(QString address)> push;
};

// The portrait at the header's size: the first "/w185/" size segment becomes
// "/w780/"; any other address stays as it is.
QString actorHeaderPortrait(const QString& profileUrl);

// The fact chips' texts in order, each only for a non-empty value.
QStringList actorFactChips(const ActorProfile& profile);

// Whether a filmography card keeps the right arrow: the last card of each
// grid row and the last card of all, so the focus does not leave sideways.
bool filmographyCardKeepsRight(int index, int count, int columns);

// The actor page: a person's portrait, facts, and the films and series of
// their filmography the profile can open.
class ActorProfileScreenModel : public QObject {
    Q_OBJECT
    // "loading", "data" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString portraitUrl READ portraitUrl NOTIFY changed)
    Q_PROPERTY(QStringList chips READ chips NOTIFY changed)
    // ChannelValues.
    Q_PROPERTY(QVariantList movies READ movies NOTIFY changed)
    Q_PROPERTY(QVariantList series READ series NOTIFY changed)
public:
    ActorProfileScreenModel(ActorProfileScreenInputs inputs, QObject* parent = nullptr);

    // The entry changed: everything is read again.
    void refresh();

    QString status() const;
    QString errorText() const { return m_profile.errorText(); }
    QString name() const;
    QString portraitUrl() const;
    QStringList chips() const;
    QVariantList movies() const;
    QVariantList series() const;

    Q_INVOKABLE void retry();
    Q_INVOKABLE void openMovie(int index);
    Q_INVOKABLE void openSeries(int index);
    Q_INVOKABLE bool keepsRight(int index, int count, int columns) const {
        return filmographyCardKeepsRight(index, count, columns);
    }

Q_SIGNALS:
    void changed();

private:
    QList<Channel> ofType(const QString& type) const;
    void open(const QList<Channel>& titles, int index);

    ActorProfileScreenInputs m_inputs;
    AsyncValue<ActorProfile> m_profile;
};

}  // namespace tavix
