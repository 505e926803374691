// Names and argument readers of one command call, with the shell's standard argument-error texts.
#include "platform/invoke.hpp"

namespace platform {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

// How the JSON reader names a value it did not expect: "number 5", "null", "string \"x\"".
std::string describe(const Json& value) {
    // Scalars are shown with their value, and dump() puts the quotes around strings; arrays and
    // objects are named by kind only, so a large argument does not end up in the message.
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean " + value.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer " + value.dump();
        case Json::value_t::number_float: return "floating point " + value.dump();
        case Json::value_t::string: return "string " + value.dump();
        case Json::value_t::array: return "sequence";
        case Json::value_t::object: return "map";
        default: return "value";
    }
}

std::string wrong_type(const Json& value, std::string_view expected) {
    return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

}  // namespace

// For command "open" and key "path" the text starts: invalid args `path` for command `open`: and
// the cause follows.
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view cause) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(cause);
}

std::string missing_key_text(std::string_view command, std::string_view key) {
    return invalid_args_text(command, key,
                             "command " + std::string(command) + " missing required key " + std::string(key));
}

std::string bytes_payload_text(std::string_view command, std::string_view key) {
    return invalid_args_text(command, key,
                             "command " + std::string(command) + " expected a value for key " + std::string(key) +
                                 " but the IPC call used a bytes payload");
}

// "plugin:fs|read" gives "fs"; a command without the prefix gives an empty view. The result points
// into the command's own characters and must not outlive them.
std::string_view Invoke::service() const {
    std::string_view name = command;
    if (!name.starts_with(kPluginPrefix)) return {};
    name.remove_prefix(kPluginPrefix.size());
    // Without a bar, find() returns npos and substr() takes the whole rest as the service.
    return name.substr(0, name.find('|'));
}

// "plugin:fs|read" gives "read", a plain "open" gives itself, and a prefixed name without a bar
// gives an empty view. The readers below put this short name, not the full command, in their error
// texts.
std::string_view Invoke::action() const {
    std::string_view name = command;
    if (!name.starts_with(kPluginPrefix)) return name;
    const auto bar = name.find('|');
    return bar == std::string_view::npos ? std::string_view{} : name.substr(bar + 1);
}

// The base of the typed readers, which pass its error on unchanged. A key that is present with
// null counts as present: null is returned, and a typed reader then rejects it as a wrong type.
Result<Json> Invoke::json_arg(std::string_view key) const {
    if (bytes) return Error{bytes_payload_text(action(), key)};
    if (!args.is_object()) return Error{missing_key_text(action(), key)};
    const auto it = args.find(key);
    if (it == args.end()) return Error{missing_key_text(action(), key)};
    return *it;
}

Result<std::string> Invoke::string_arg(std::string_view key) const {
    auto value = json_arg(key);
    if (!value) return value.error();
    if (!value->is_string()) return Error{invalid_args_text(action(), key, wrong_type(*value, "a string"))};
    return value->get<std::string>();
}

Result<std::uint64_t> Invoke::u64_arg(std::string_view key) const {
    auto value = json_arg(key);
    if (!value) return value.error();
    // Unsigned comes first because is_number_integer() is also true for unsigned values, and those
    // above the int64 maximum would turn negative in the signed read below.
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    if (value->is_number_integer() && value->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value->get<std::int64_t>());
    // Only negative integers get here: -3 is reported as an invalid value, whereas 5.0 is a float
    // and falls through to the wrong-type text.
    if (value->is_number_integer())
        return Error{invalid_args_text(action(), key, "invalid value: " + describe(*value) + ", expected u64")};
    return Error{invalid_args_text(action(), key, wrong_type(*value, "u64"))};
}

Result<bool> Invoke::bool_arg(std::string_view key) const {
    auto value = json_arg(key);
    if (!value) return value.error();
    if (!value->is_boolean()) return Error{invalid_args_text(action(), key, wrong_type(*value, "a boolean"))};
    return value->get<bool>();
}

// Absent, null, a bytes payload and arguments that are not an object all give nullopt, never an
// error; the type of a value that is found is left for the caller to check.
std::optional<Json> Invoke::optional_arg(std::string_view key) const {
    if (bytes || !args.is_object()) return std::nullopt;
    const auto it = args.find(key);
    if (it == args.end() || it->is_null()) return std::nullopt;
    return *it;
}

}  // namespace platform
