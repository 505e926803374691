#pragma once
// The web engine's settings of every web view the shell creates. No GTK types here.
namespace platform::gtk {

// Applies the shell's choices to a web view's settings (a WebKitSettings*). `accelerated` says
// whether pages composite on the GPU (see WebContext::accelerated).
void apply_engine_settings(void* settings, bool accelerated);

}  // namespace platform::gtk
