// Test-only QML type (module TavixTest): real replay-sheet models over a
// fixed list of past programmes, recording what they ask the router.

#include <QtQml/qqml.h>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>

#include "core/catchup/catchup_programs_sheet_model.h"

namespace {

class CatchupSheetProbe : public QObject {
    Q_OBJECT
    // The launch maps pushed to "/player", in order.
    Q_PROPERTY(QVariantList launches READ launches NOTIFY launchesChanged)
public:
    using QObject::QObject;

    QVariantList launches() const { return m_launches; }

    // Two programmes on Monday 5 January 2026, one on Sunday 4, newest first;
    // `empty`: none. Times are the machine's local time.
    Q_INVOKABLE QObject* makeModel(bool empty = false) {
        std::vector<tavix::CatchupProgram> list;
        if (!empty) {
            const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 1, day), QTime(hour, 0)); };
            list.emplace_back("m2", "Late News", QStringLiteral("Headlines"), at(5, 10), at(5, 11),
                              "http://p/2.ts");
            list.emplace_back("m1", "Morning Show", std::nullopt, at(5, 9), at(5, 10), "http://p/1.ts");
            list.emplace_back("s1", "Sunday Film", std::nullopt, at(4, 20), at(4, 22), "http://p/0.ts");
        }
        tavix::CatchupSheetDependencies deps;
        deps.state = [list] {
            return tavix::AsyncValue<tavix::CatchupProgramsResult>::data(tavix::CatchupProgramsResult{list});
        };
        deps.push = [this](QString, QVariant extra) {
            m_launches.append(extra);
            Q_EMIT launchesChanged();
        };
        deps.locale = QLocale(QLocale::English);
        const QJsonObject json{{"id", "c1"},
                               {"source_id", "s1"},
                               {"name", "Canal Info"},
                               {"type", "live"},
                               {"created_at", "2026-01-01T00:00:00Z"},
                               {"tv_archive", true},
                               {"tv_archive_duration", 30}};
        return new tavix::CatchupProgramsSheetModel(std::move(deps), tavix::Channel::fromJson(json), this);
    }

Q_SIGNALS:
    void launchesChanged();

private:
    QVariantList m_launches;
};

void registerCatchupSheetProbe() {
    qmlRegisterType<CatchupSheetProbe>("TavixTest", 1, 0, "CatchupSheetProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerCatchupSheetProbe)

#include "catchup_sheet_probe.moc"
