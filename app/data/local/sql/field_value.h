#pragma once

#include <concepts>
#include <utility>

namespace tavix {

// One field of a companion record: absent (left out of the statement, so the
// column default or the stored value stays) or present with a value. For a
// nullable column T is std::optional<X>, and a present std::nullopt writes
// NULL.
template <typename T>
class FieldValue {
public:
    using ValueType = T;

    FieldValue() = default;
    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, FieldValue> && std::constructible_from<T, U&&>)
        FieldValue(U&& value)
        : m_present(true), m_value(std::forward<U>(value)) {}  // NOLINT: implicit on purpose

    static FieldValue absent() { return {}; }

    bool isPresent() const { return m_present; }
    // The value; meaningful only when present.
    const T& value() const { return m_value; }

    bool operator==(const FieldValue&) const = default;

private:
    bool m_present = false;
    T m_value{};
};

}  // namespace tavix

namespace tavix {

// A copy of `companion` with one field replaced and every other present or
// absent field taken over, e.g. copyWith(incoming, &LocalChannelsCompanion::id, storedId).
template <typename C, typename T, typename V>
C copyWith(const C& companion, FieldValue<T> C::*field, V&& value) {
    C copy = companion;
    copy.*field = FieldValue<T>(std::forward<V>(value));
    return copy;
}

}  // namespace tavix
