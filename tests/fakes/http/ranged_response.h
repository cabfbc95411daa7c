#pragma once

#include <QByteArray>

#include "fakes/http/fake_response.h"
#include "fakes/http/recorded_request.h"

namespace tavix::fakes {

// `body` as a server that honours "Range: bytes=a-b", "a-" and "-n" sends it:
// 206 with Content-Range for a satisfiable range, 416 for one past the end,
// the whole body (with Accept-Ranges) without a range. Players seek in films
// and probe streams with ranges, so every served file goes through here.
FakeResponse rangedResponse(const RecordedRequest& request, const QByteArray& body,
                            const QByteArray& contentType);

}  // namespace tavix::fakes
