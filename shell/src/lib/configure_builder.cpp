/*
 * Fills the builder it is given with the shell's handler, services and callbacks, then hands it
 * back, so the caller must go on with the returned builder.
 */
#include "lib/configure_builder.hpp"

#include <utility>

#include "lib/app_invoke_handler.hpp"
#include "lib/handle_second_start.hpp"
#include "lib/setup_app.hpp"
#include "platform/services.hpp"

namespace zorvik {

platform::Builder configure_builder(platform::Builder builder) {
    namespace services = platform::services;
    // The chain's own result is dropped; what counts is the change each call makes to `builder`.
    builder.invoke_handler(&app_invoke_handler)
        .service(services::fs())
        .service(services::process())
        .service(services::notification())
        .service(services::os())
        .service(services::opener())
        .service(services::dialog())
        .service(services::updater())
        .service(services::store())
        .setup(&setup_app)
        .on_second_start(&handle_second_start);
    return builder;
}

}  // namespace zorvik
