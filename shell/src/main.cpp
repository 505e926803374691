#include "lib/program_entry.hpp"

#ifdef ZORVIK_WITH_TEST_HOOKS
#include "platform/test_hooks.hpp"
#endif

int main() {
#ifdef ZORVIK_WITH_TEST_HOOKS
    platform::test_hooks::enable();
#endif
    zorvik::program_entry();
    return 0;
}
