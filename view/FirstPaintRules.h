#pragma once

#include <QString>

namespace vormica::view {

class EditingSession;
class ViewCatalogue;

// What the paints of the workspace start besides showing it: the first paint
// of an empty design runs New (the wizard) once; an opened design gets its
// case and paper at its first paint instead, with a note when its own model
// is gone.
class FirstPaintRules {
public:
    struct Steps {
        bool scrollSetUp = false; // the first paint of an empty design
        bool startWizard = false; // New, once this paint has finished (needs the catalogue)
        bool caseChecked = false; // an opened design's case was applied or refused
        bool recompose = false;
        QString notice; // to say once, after this paint
    };

    // After each paint of the session's design.
    Steps AfterPaint(EditingSession &session, const ViewCatalogue &catalogue);
    bool FirstDrawPending() const { return firstDrawPending_; }
    bool WizardStarted() const { return wizardStarted_; }
    void SetWizardStarted(bool started) { wizardStarted_ = started; }

private:
    bool firstDrawPending_ = true;
    bool wizardStarted_ = false;
};

} // namespace vormica::view
