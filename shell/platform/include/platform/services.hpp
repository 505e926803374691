#pragma once
// Factories of the platform's services. The core ones (app, event, window, webview, and the stubs
// of menu, tray, image, path, resources) are always present; the eight plugins are registered by
// the application in its own order.
#include <memory>
#include <vector>

#include "platform/permissions.hpp"
#include "platform/service.hpp"

namespace platform::services {

std::vector<std::unique_ptr<Service>> core();

std::unique_ptr<Service> fs();
std::unique_ptr<Service> process();
std::unique_ptr<Service> notification();
std::unique_ptr<Service> os();
std::unique_ptr<Service> opener();
std::unique_ptr<Service> dialog();
std::unique_ptr<Service> updater();
std::unique_ptr<Service> store();

// The permission catalogue of every service above, one manifest per service ("core:window",
// "fs", …; "core" bundles the core services' default sets), each built beside its service.
ManifestMap manifests();

}  // namespace platform::services
