#pragma once
// The platform's application handle. Its header names App before declaring it, so declare it first.
namespace platform {
class App;
}
#include "platform/app.hpp"
