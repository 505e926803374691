#pragma once
// platform/app.hpp names App in TrayOptions before declaring it; declare it first.
namespace platform {
class App;
}
#include "platform/app.hpp"
