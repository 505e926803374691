/*
 * Passes control straight to `run`, so fatal exits happen inside that call.
 */
#include "lib/program_entry.hpp"

#include "lib/run.hpp"

namespace zorvik {

void program_entry() { run(); }

}  // namespace zorvik
