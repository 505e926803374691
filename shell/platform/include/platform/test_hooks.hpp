#pragma once
// Test-only hooks, linked only into the test shell (never into the shipped executable).
#include "platform/identity.hpp"

namespace platform::test_hooks {
// Enables WebDriver automation and the test control channel for the next run, under the
// application's names (the output lines and the page handler carry them).
void enable(const Identity& identity);
}
