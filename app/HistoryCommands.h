#pragma once
#include <string>

#include "CommandLine.h"

namespace app {

/// --export-history and --reset-history on the store at `store` (empty when there is no
/// per-user data folder): the history is written out, or cleared, and the run ends there,
/// without a window. False, with `error` saying why, when the store cannot be read or the file
/// cannot be written.
bool ManageHistory(const std::string& store, const RunOptions& options, std::string& error);

}  // namespace app
