#include "services/common/command.hpp"

namespace platform::services {

Result<std::shared_ptr<Window>> window_arg(App& app, const Invoke& call) {
    auto label = call.string_arg("label");
    if (!label) return label.error();
    auto window = app.window(label.value());
    if (!window) return Error{"window not found: no window has the label `" + label.value() + "`"};
    return window;
}

void settle(const Invoke& call, const Result<void>& result) {
    if (result) {
        call.resolve(nullptr);
    } else {
        call.reject(result.error());
    }
}

void answer_later(App& app, const Invoke& call, std::function<Result<Json>()> work) {
    app.spawn([responder = call.responder, work = std::move(work)] {
        auto answer = work();
        if (answer) responder->resolve(std::move(answer.value()));
        else responder->reject(answer.error().message);
    });
}

void answer_later(App& app, const Invoke& call, std::function<Result<void>()> work) {
    app.spawn([responder = call.responder, work = std::move(work)] {
        const auto done = work();
        if (done) responder->resolve(nullptr);
        else responder->reject(done.error().message);
    });
}

std::string js_literal(const Json& value) {
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 are E2 80 A8 / E2 80 A9 in UTF-8.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') {
            out += "<\\/";
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace platform::services
