#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

namespace tavix {

enum class AsyncStatus { Loading, Data, Error };

// The state of an asynchronously computed value: loading, data or error. A
// holder that recomputes keeps its previous value (and error) while the new
// computation runs, so screens can keep showing it (isReloading()).
template <typename T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue result;
        result.m_status = AsyncStatus::Data;
        result.m_value = std::move(value);
        return result;
    }
    static AsyncValue error(std::exception_ptr error, QString message) {
        AsyncValue result;
        result.m_status = AsyncStatus::Error;
        result.m_error = std::move(error);
        result.m_errorText = std::move(message);
        return result;
    }

    AsyncStatus status() const { return m_status; }
    bool isLoading() const { return m_status == AsyncStatus::Loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_status == AsyncStatus::Error; }
    // Loading again after a value or an error was already there.
    bool isReloading() const { return isLoading() && (m_value.has_value() || m_error); }

    // The current or, while loading or after an error, the previous value.
    const T& value() const {
        if (!m_value)
            throw std::logic_error("AsyncValue has no value");
        return *m_value;
    }
    const std::optional<T>& valueOrNull() const { return m_value; }
    std::exception_ptr error() const { return m_status == AsyncStatus::Error ? m_error : nullptr; }
    const QString& errorText() const { return m_errorText; }

    // The loading state that follows this one, keeping value and error.
    AsyncValue toLoading() const {
        AsyncValue result = *this;
        result.m_status = AsyncStatus::Loading;
        return result;
    }
    // An error that keeps the previous value.
    AsyncValue toError(std::exception_ptr error, QString message) const {
        AsyncValue result = *this;
        result.m_status = AsyncStatus::Error;
        result.m_error = std::move(error);
        result.m_errorText = std::move(message);
        return result;
    }

private:
    AsyncStatus m_status = AsyncStatus::Loading;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    QString m_errorText;
};

}  // namespace tavix
