#pragma once

namespace vormica::view {

class CVormicaView;

// The window's printing commands, through the view's printer and dialog seams
// and output/. Nothing happens without a printer seam.
// File > Print: the print dialog, then the page; without any printer the page
// is offered as a PDF file.
void PrintDesign(CVormicaView &view);
void PreviewDesign(CVormicaView &view);
// File > Print Outline Test: only the cut line, where the skin's would be.
void PrintOutlineTest(CVormicaView &view);
// File > Export Cut Line...: the outline as an SVG drawing of the sheet.
void ExportCutLine(CVormicaView &view);
// File > Printer Calibration...: the calibration page, then the measurements.
void CalibratePrinter(CVormicaView &view);

} // namespace vormica::view
