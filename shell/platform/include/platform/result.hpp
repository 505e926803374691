/*
 * Holds either a value or an Error, and both convert implicitly, so a function can return either
 * one directly. Test ok() before reading: in the general template, asking for the side not held
 * throws std::bad_variant_access.
 */
#pragma once
// A small value-or-error result, kept at module edges instead of exceptions.
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string message;
};

template <typename T>
class Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(data_); }
    const T& value() const& { return std::get<0>(data_); }
    T&& value() && { return std::get<0>(std::move(data_)); }
    const Error& error() const { return std::get<1>(data_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }

private:
    std::variant<T, Error> data_;
};

// With no value to store, a flag marks success, and error() on a success gives an empty message
// instead of throwing.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Error& error() const { return error_; }

private:
    Error error_{};
    bool ok_ = true;
};

inline Result<void> ok() { return {}; }

}  // namespace platform
