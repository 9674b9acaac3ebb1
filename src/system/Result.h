#pragma once

#include <QString>
#include <optional>
#include <utility>

// A value, or the message of the failure that kept it from being made. The
// caller decides what a failure means: usually it shows the message in the
// error box and ends its command.
template<typename T>
class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }

    static Result failure(QString message)
    {
        Result result;
        result.m_error = std::move(message);
        return result;
    }

    explicit operator bool() const { return m_value.has_value(); }
    T &operator*() { return *m_value; }
    T *operator->() { return &*m_value; }
    const QString &error() const { return m_error; }

private:
    Result() = default;

    std::optional<T> m_value;
    QString m_error;
};

// What an operation that makes no value gives back: empty on success, else
// the message for the error box.
using Failure = std::optional<QString>;
