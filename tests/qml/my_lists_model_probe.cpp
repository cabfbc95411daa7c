// Test-only QML type (module TavixTest): a real my-lists view model over lists
// and previews the test sets, recording the routes it pushes.

#include <QtQml/qqml.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "core/home/my_lists_view_model.h"
#include "fakes/backend/fake_home_feed_routes.h"

namespace {

// Drives a lists view model from values set by a QML test. make() stores the lists and builds a
// model whose lambdas read them back from the probe, setPreview() fills in one picture and
// refreshes the latest model, and each address the model pushes is added to routes.
class MyListsModelProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)
public:
    using QObject::QObject;

    QStringList routes() const { return m_routes; }

    // Lists as maps: id, name, itemCount; their previews stay loading until
    // setPreview().
    Q_INVOKABLE QObject* make(const QVariantList& lists) {
        // The new lists replace the old ones, while m_previews and m_routes carry over from an
        // earlier make().
        m_lists.clear();
        for (const QVariant& entry : lists) {
            const QVariantMap list = entry.toMap();
            m_lists.append(tavix::CustomList::fromJson(tavix::fakes::FakeHomeFeedRoutes::listObject(
                list.value("id").toString(), list.value("name").toString(),
                list.value("itemCount").toLongLong())));
        }
        tavix::MyListsViewDependencies deps;
        deps.lists = [this] { return tavix::AsyncValue<QList<tavix::CustomList>>::data(m_lists); };
        deps.preview = [this](const QString& listId) {
            const auto found = m_previews.constFind(listId);
            // Loading here means that no answer has been set yet; once setPreview() stores a url,
            // the same lookup returns data.
            if (found == m_previews.cend())
                return tavix::AsyncValue<std::optional<QString>>::loading();
            return tavix::AsyncValue<std::optional<QString>>::data(*found);
        };
        deps.push = [this](QString address) {
            m_routes << address;
            Q_EMIT routesChanged();
        };
        // The probe is passed as parent, so earlier models live on beside the new one, but
        // setPreview() refreshes only the latest.
        m_model = new tavix::MyListsViewModel(std::move(deps), this);
        return m_model;
    }

    // The list's preview holder answers `url`.
    Q_INVOKABLE void setPreview(const QString& listId, const QString& url) {
        // The url is stored even when no model exists yet, so a preview may be set before make().
        m_previews.insert(listId, url);
        if (m_model)
            m_model->refresh();
    }

Q_SIGNALS:
    void routesChanged();

private:
    QList<tavix::CustomList> m_lists;
    QHash<QString, QString> m_previews;
    QPointer<tavix::MyListsViewModel> m_model;
    QStringList m_routes;
};

void registerMyListsModelProbe() {
    qmlRegisterType<MyListsModelProbe>("TavixTest", 1, 0, "MyListsModelProbe");
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(registerMyListsModelProbe)

#include "my_lists_model_probe.moc"
