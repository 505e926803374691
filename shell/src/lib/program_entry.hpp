#pragma once

namespace zorvik {

// The process entry: hands control to `run`. Reads no option and no environment variable.
void program_entry();

}  // namespace zorvik
