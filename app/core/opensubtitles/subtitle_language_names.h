#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tavix::subtitle_languages {

// The subtitle service's lower-case language codes with each language's own
// name, in the service's order.
const std::vector<std::pair<QString, QString>>& table();

// The own name of `code` (compared exactly), or none.
std::optional<QString> nameOf(const QString& code);

}  // namespace tavix::subtitle_languages
