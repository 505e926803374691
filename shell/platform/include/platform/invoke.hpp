#pragma once
// One command call from a page, and the means to answer it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"
#include "platform/permissions.hpp"
#include "platform/result.hpp"

namespace platform {

// Settles the page's promise. Thread-safe: may be called from a worker; the answer is carried to
// the main thread. Only the first answer counts; an answer owed to a replaced document is dropped.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(Json value) = 0;
    virtual void reject(std::string message) = 0;
};

// A page-side callback (made by the page's transformCallback) that the shell can send messages to.
class Channel {
public:
    virtual ~Channel() = default;
    virtual void send(const Json& message) = 0;  // thread-safe
    virtual std::uint64_t id() const = 0;
};

struct Invoke {
    std::string command;                            // full name, "plugin:store|get" or "greet"
    Json args = Json::object();                     // the JSON arguments
    std::optional<std::vector<std::uint8_t>> bytes; // a raw byte payload instead of JSON
    Caller caller;
    CallScopes scopes;                              // filled for admitted plugin commands
    std::shared_ptr<Responder> responder;

    // "store" for "plugin:store|get"; empty for the application's own commands.
    std::string_view service() const;
    // "get" for "plugin:store|get"; the whole name for the application's own commands.
    std::string_view action() const;

    // Required argument readers with the shell's standard error texts.
    Result<std::string> string_arg(std::string_view key) const;
    Result<Json> json_arg(std::string_view key) const;
    Result<std::uint64_t> u64_arg(std::string_view key) const;
    Result<bool> bool_arg(std::string_view key) const;
    std::optional<Json> optional_arg(std::string_view key) const;

    void resolve(Json value) const { responder->resolve(std::move(value)); }
    void reject(std::string message) const { responder->reject(std::move(message)); }
    void reject(const Error& error) const { responder->reject(error.message); }
};

// "invalid args `name` for command `greet`: command greet missing required key name"
std::string missing_key_text(std::string_view command, std::string_view key);
std::string bytes_payload_text(std::string_view command, std::string_view key);
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view cause);

}  // namespace platform
