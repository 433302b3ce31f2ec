#include "view/FirstPaintRules.h"

#include "document/CVormicaDoc.h"
#include "view/EditingSession.h"
#include "view/ViewCatalogue.h"

namespace vormica::view {

FirstPaintRules::Steps FirstPaintRules::AfterPaint(EditingSession &session, const ViewCatalogue &catalogue)
{
    Steps steps;
    document::CVormicaDoc *doc = session.Document();
    if (!doc)
        return steps;
    if (!wizardStarted_ && firstDrawPending_) {
        // An opened design's first paint is past too: no later paint (after
        // New, say) starts the wizard by itself.
        firstDrawPending_ = false;
        if (!doc->openedFromFile) {
            wizardStarted_ = true;
            steps.scrollSetUp = true;
            steps.startWizard = catalogue.Catalogue() != nullptr;
        }
    }
    if (doc->caseApplyPending) {
        steps.caseChecked = true;
        steps.recompose = session.ApplyOpenedCase();
        steps.notice = catalogue.FallbackNotice(doc->caseIndex);
    }
    return steps;
}

} // namespace vormica::view
