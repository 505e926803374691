/*
 * Test hooks, when compiled in, are enabled before the shell starts.
 */
#include "lib/program_entry.hpp"

#ifdef ZORVIK_WITH_TEST_HOOKS
#include "app_identity.hpp"
#include "platform/test_hooks.hpp"
#endif

int main() {
#ifdef ZORVIK_WITH_TEST_HOOKS
    platform::test_hooks::enable(zorvik::app_identity());
#endif
    zorvik::program_entry();
    return 0;
}
