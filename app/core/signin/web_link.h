#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace tavix {

// Hands an address to the user's browser; false when nothing could open it.
using UrlOpener = std::function<bool(const QUrl& url)>;

// The address when it is an absolute http or https address with a host;
// nothing otherwise (other schemes could start local programs or read files).
std::optional<QUrl> webAddress(const QString& text);

// Opens `text` with `opener` when it is a web address; false when it is not,
// when there is no opener, or when the opener failed or threw.
bool openWebAddress(const UrlOpener& opener, const QString& text);

}  // namespace tavix
