#pragma once

namespace vormica::base {

// Qt warns on standard error when XDG_RUNTIME_DIR is not set (as for root on
// a console or in a container) and falls back to a folder of its own. Before
// any Qt object exists, this sets the variable to a private folder, made with
// owner-only permissions, so that a successful run stays silent. A variable
// that is already set is left alone.
void EnsureRuntimeFolder();

} // namespace vormica::base
