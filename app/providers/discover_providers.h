#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <tuple>

#include "base/state/providers.h"
#include "core/search/discover_query.h"
#include "core/search/discover_wizard_model.h"

namespace tavix {

// One page of picks for one profile: the profile is part of the key, so a
// kids profile never gets another profile's cached picks.
struct DiscoverKey {
    QString profileId;
    DiscoverQuery query;

    bool operator<(const DiscoverKey& other) const {
        return std::tie(profileId, query) < std::tie(other.profileId, other.query);
    }
};

// Each distinct key is fetched once per run and kept. It never ends in an
// error: a failure gives an empty page marked failed, which the wizard asks
// again the next time it shows that query.
extern const Family<DiscoverKey, Provider<DiscoverAnswer>> discoverProvider;

// The wizard's model over the current profile's discovery pages.
DiscoverWizardModel* makeDiscoverWizardModel(ProviderContainer& container, const QString& languageCode,
                                             std::function<void(QString address)> push, QObject* parent);

}  // namespace tavix
