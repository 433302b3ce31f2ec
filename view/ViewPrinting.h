#pragma once

namespace vormica::view {

class CVormicaView;

// File > Print and Print Preview of the window's design, through the view's
// printer seam and output/SkinPage.h. Nothing happens without a printer seam.
void PrintDesign(CVormicaView &view);
void PreviewDesign(CVormicaView &view);

} // namespace vormica::view
