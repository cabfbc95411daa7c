#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tavix {

// True for an absolute http or https address with a host. Only these go to
// the browser: other schemes (file:, javascript:, custom handlers) could read
// local files or start local programs.
bool isWebAddress(const QUrl& url);

// `text` (surrounding blanks dropped) read strictly as an address, when it is
// a web address; nothing otherwise.
std::optional<QUrl> webAddress(const QString& text);

}  // namespace tavix
