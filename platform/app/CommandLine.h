#pragma once

#include <optional>

namespace tw {

// The options every Linux program answers before it opens a window: --help and --version print
// to standard output, an option that neither the program nor Qt knows prints a short usage to
// standard error. Qt's own options (-display, -platform, -style ...) and words that are no
// option pass through to Qt and the program. Returns the exit status when the process should end
// here, nothing when it should go on and open its window.
std::optional<int> AnswerCommandLine(int argc, char **argv);

} // namespace tw
