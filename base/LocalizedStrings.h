#pragma once

#include <QString>

#include <cstdint>

namespace vormica::base {

// A user-interface string in the selected language (GetSelectedLcid). A
// string that language's program table lacks or holds empty comes, for a
// framework id, from that language's framework table, and otherwise from US
// English; an id that no table holds gives an empty string. Never fails.
QString LoadLocalizedString(int id);

// The same lookup for a given language.
QString LoadLocalizedString(int id, uint32_t lcid);

} // namespace vormica::base
