// The permission catalogue and the services agree: every command a service answers has its pair of
// permissions in that service's manifest, and the manifests are well formed.
#include <gtest/gtest.h>

#include "platform/services.hpp"
#include "services/common/command_table.hpp"

namespace platform::services {
namespace {

std::vector<std::unique_ptr<Service>> every_service() {
    auto all = core();
    for (auto make : {fs, process, notification, os, opener, dialog, updater, store}) all.push_back(make());
    return all;
}

TEST(ServiceManifests, EveryCommandAServiceAnswersHasItsPermissions) {
    const auto manifests = services::manifests();
    for (const auto& service : every_service()) {
        const std::string name(service->name());
        const auto m = manifests.find(manifests.contains(name) ? name : "core:" + name);
        ASSERT_NE(m, manifests.end()) << name;
        for (const auto& command : service->commands()) {
            const auto allow = m->second.permissions.find("allow-" + permission_slug(command));
            ASSERT_NE(allow, m->second.permissions.end()) << name << " " << command;
            EXPECT_EQ(allow->second.commands_allow, std::vector<std::string>{command});
            EXPECT_TRUE(m->second.permissions.contains("deny-" + permission_slug(command))) << name << " " << command;
        }
    }
}

TEST(ServiceManifests, DefaultSetsAndPermissionSetsNameWhatExists) {
    const auto manifests = services::manifests();
    // "core" and one manifest per service: the nine core ones and the eight the application registers.
    EXPECT_EQ(manifests.size(), 1u + 9u + 8u);
    for (const auto& [key, m] : manifests) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(m.default_set);
        const auto exists = [&](const std::string& id) {
            const auto colon = id.rfind(':');
            if (colon == std::string::npos) return m.permissions.contains(id) || m.permission_sets.contains(id);
            const auto other = manifests.find(id.substr(0, colon));
            return other != manifests.end() && id.substr(colon + 1) == "default" && other->second.default_set;
        };
        for (const auto& id : m.default_set->permissions) EXPECT_TRUE(exists(id)) << id;
        for (const auto& [id, set] : m.permission_sets)
            for (const auto& member : set.permissions) EXPECT_TRUE(exists(member)) << id << " " << member;
        // Every command permission comes with its counterpart.
        for (const auto& [id, p] : m.permissions) {
            if (id.starts_with("allow-") && !p.commands_allow.empty() && p.commands_allow.size() == 1 &&
                !p.scope_allow) {
                EXPECT_TRUE(m.permissions.contains("deny-" + id.substr(6))) << id;
            }
        }
    }
}

}  // namespace
}  // namespace platform::services
