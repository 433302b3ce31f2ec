#pragma once

#include <QString>

#include <cstdint>

namespace vormica::app {

// A user-interface string in the selected language (GetSelectedLcid). A
// string that language lacks or holds empty comes from US English; an id that
// no table holds gives an empty string. Never fails.
QString LoadLocalizedString(int id);

// The same lookup for a given language.
QString LoadLocalizedString(int id, uint32_t lcid);

} // namespace vormica::app
