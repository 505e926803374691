#include "platform/builder.hpp"

#include <unistd.h>

#include <cstdio>

#include "gtk/main_loop.hpp"
#include "gtk/observer.hpp"
#include "gtk/single_instance.hpp"
#include "platform/services.hpp"
#include "runtime/app_impl.hpp"
#include "runtime/executable.hpp"

namespace platform {

Builder& Builder::invoke_handler(InvokeHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

Builder& Builder::service(std::unique_ptr<Service> service) {
    services_.push_back(std::move(service));
    return *this;
}

Builder& Builder::setup(SetupStep step) {
    setup_ = std::move(step);
    return *this;
}

Builder& Builder::on_second_start(SecondStartHandler handler) {
    second_start_ = std::move(handler);
    return *this;
}

Result<void> Builder::run(AppContext context) && {
    (void)runtime::executable_path();  // taken before an update can replace the file
    auto claim = gtk::SingleInstance::claim(runtime::AppImpl::data_dir(context));
    if (!claim) return claim.error();
    if (!claim.value()) return ok();  // the program already running shows itself instead
    gtk::SingleInstance& instance = *claim.value();
    if (!gtk::init()) return Error{"cannot open the display"};

    // The core services come first (the event service is added by the application itself),
    // then the builder's, in their order.
    std::vector<std::unique_ptr<Service>> all = services::core();
    for (auto& s : services_) all.push_back(std::move(s));
    services_.clear();

    auto app = std::make_unique<runtime::AppImpl>(std::move(context), std::move(handler_), std::move(all));
    if (auto started = app->start(); !started) return started;

    runtime::AppImpl& running = *app;
    gtk::post([&running, &instance, step = std::move(setup_), again = std::move(second_start_)] {
        if (step) {
            auto r = step(running);
            if (!r) {
                std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                             r.error().message.c_str());
                std::fflush(nullptr);
                ::_exit(101);
            }
        }
        // Only now: a start waiting meanwhile finds the start window there.
        instance.serve([&running, again] {
            if (again) again(running);
        });
        if (gtk::Observer* o = gtk::observer()) o->app_ready(running);
    });
    gtk::run();

    // The process ends here with the code of the exit request; web processes end with it.
    instance.stop_serving();
    running.shutdown();
    std::fflush(nullptr);
    ::_exit(running.exit_code());
}

}  // namespace platform
