#pragma once

#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/state/providers.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/player/player_session.h"
#include "data/local/tables/local_channel.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_stream_routes.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/source.h"

namespace tavix::test {

// Turns events over until `done` holds, for up to 20 s: real requests to the
// stand-in backend may take a while on a loaded machine.
bool eventually(const std::function<bool()>& done);

// The playback services in a container over a signed-in FakeBackend (one
// account, profile "Ada", the stream routes), a real catalogue file in a
// temporary folder, in-memory preferences and virtual time.
class PlaybackHarness {
public:
    PlaybackHarness();
    ~PlaybackHarness();

    void makeContainer(std::vector<ProviderOverride> extra = {});
    // Turns events over until `done` holds or about two seconds passed.
    static bool settleUntil(const std::function<bool()>& done);
    static void settle();
    // Moves virtual time on in small steps, turning events over after each:
    // the requests started meanwhile are real, and one jump past their
    // timeouts would fail them (and mark the backend unhealthy) before their
    // answers could arrive.
    void advanceSettled(Clock::Duration by, Clock::Duration step = std::chrono::milliseconds(500));

    // A source of the profile, on the backend (with its panel account when
    // `panel` is given) and in the source list the container sees.
    QString addSource(const QString& name, fakes::FakeXtreamPanel* panel = nullptr);
    // A catalogue row written straight into the file.
    LocalChannel addRow(LocalChannel row);
    static LocalChannel row(const QString& id, const QString& sourceId, const QString& type,
                            const QString& name);

    void setPreference(const QString& key, const QString& value);
    std::optional<QString> preference(const QString& key) const;

    int count(const QByteArray& method, const QString& path) const {
        return backend.requestCount(method, path);
    }
    QList<QJsonObject> bodies(const QString& path) const;

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    fakes::FakeStreamRoutes streams{backend, clock};
    QTemporaryDir dir;
    QString accountId;
    QString profileId;
    QList<Source> sources;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::unique_ptr<ProviderContainer> container;
};

// Opens the quality picker from the page's button as the page would and
// picks copy `id` in it; false when no picker showed or it lacks that copy.
bool chooseQualityCopy(ProviderContainer& container, PlayerSession& session, const QString& id);

// A panel on 127.0.0.1 with a tiny catalogue; `max` and `active` set its
// reported connections (as texts, the way panels send them).
std::unique_ptr<fakes::FakeXtreamPanel> startPanel(const QString& user, int max, int active);

}  // namespace tavix::test
