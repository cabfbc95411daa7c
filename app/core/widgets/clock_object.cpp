/*
 * Reads a clock address from an object's property and returns a copy of the shared pointer stored
 * there, sharing its ownership.
 */
#include "core/widgets/clock_object.h"

#include <QVariant>

namespace tavix {

std::shared_ptr<Clock> ClockObject::clockOf(const QObject* object) {
    if (!object)
        return nullptr;
    bool ok = false;
    const quintptr handle = object->property("clockHandle").toULongLong(&ok);
    if (!ok || handle == 0)
        return nullptr;
    return *reinterpret_cast<const std::shared_ptr<Clock>*>(handle);
}

}  // namespace tavix
