#include "gtk/engine_settings.hpp"

#include <webkit2/webkit2.h>

#include <cstring>
#include <initializer_list>

namespace platform::gtk {

namespace {

WebKitFeature* find_feature(WebKitFeatureList* features, const char* identifier) {
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0) return feature;
    }
    return nullptr;
}

void set_feature(WebKitSettings* settings, WebKitFeatureList* features, const char* identifier, bool on) {
    if (WebKitFeature* feature = find_feature(features, identifier))
        webkit_settings_set_feature_enabled(settings, feature, on);
}

}  // namespace

void apply_engine_settings(void* native, bool accelerated) {
    auto* settings = static_cast<WebKitSettings*>(native);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    if (accelerated) return;
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // A view transition switches a page that draws without the GPU into composited mode for its
    // snapshots; the window side then sets up GL, which the toolkit has not loaded here, and the
    // engine dereferences the missing context on the main thread. Without the feature, pages
    // see no startViewTransition and take their plain path.
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (const char* id : {"ViewTransitions", "CrossDocumentViewTransitions"}) set_feature(settings, features, id, false);
    webkit_feature_list_unref(features);
}

}  // namespace platform::gtk
