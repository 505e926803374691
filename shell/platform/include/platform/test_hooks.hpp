#pragma once
// Test-only hooks, linked only into the test shell (never into the shipped executable).
namespace platform::test_hooks {
// Enables WebDriver automation and the test control channel for the next run.
void enable();
}
