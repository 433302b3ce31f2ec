#pragma once

#include "dialogs/PrinterSeam.h"
#include "output/DesignOutput.h"
#include "output/SkinSource.h"

#include <optional>

namespace vormica::view {

class EditingSession;
class Workspace;

// What printing, the preview and the exports take from the workspace: the
// skin as last composed with the design and catalogue it came from, the
// paper, the picture's printed resolution and the print dialog's last
// choices. It never moves or zooms what the window shows.
class ViewOutput {
public:
    ViewOutput(Workspace &workspace, EditingSession &session) : workspace_(workspace), session_(session) {}

    // True when the catalogue loaded and the design's case and paper name one of its entries.
    bool HasCaseModel() const;
    // The picture's pixels per inch as printed (output::PicturePrintResolution); 0 without a case model.
    double PictureResolution() const;
    // The resolution when it differs from the one last reported, noting it as reported.
    std::optional<double> ResolutionChange();
    // The skin as printing composes it from the design (valid with the skin
    // raster, never while the picture shows a first look).
    output::SkinSource Source() const;
    output::OutputPaper Paper() const;
    // Makes the skin raster for printing when no paint has made it yet
    // (output::PrepareForOutput): applies a pending case and paper and
    // composes the raster around world (0, 0), from the whole picture when a
    // first look shows (it waits for it). True when a case was applied or the
    // whole picture put in place, so the window composes again.
    bool PrepareSkinRaster();
    // What the print dialog's options chose last (the registration marks).
    const dialogs::PrinterSeam::PageChoices &Choices() const { return choices_; }
    void SetChoices(const dialogs::PrinterSeam::PageChoices &choices) { choices_ = choices; }

private:
    Workspace &workspace_;
    EditingSession &session_;
    dialogs::PrinterSeam::PageChoices choices_;
    double reportedResolution_ = 0.0;
};

} // namespace vormica::view
