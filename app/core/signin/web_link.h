#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "base/platform/web_address.h"

namespace tavix {

// Hands an address to the user's browser; false when nothing could open it.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Opens `text` with `opener` when it is a web address; false when it is not,
// when there is no opener, or when the opener failed or threw.
bool openWebAddress(const UrlOpener& opener, const QString& text);

}  // namespace tavix
