#include "render/FontMapping.h"

namespace vormica::render {

QFont ToQFont(const LogFont &) { return {}; }
LogFont FromQFont(const QFont &, const LogFont &base, int) { return base; }
QString FaceName(const LogFont &) { return {}; }
void SetFaceName(LogFont &, const QString &) {}

} // namespace vormica::render
