#include "app/CommandTable.h"

#include "app/CMainFrame.h"
#include "app/CVormicaDocManager.h"
#include "app/ShowHelpFile.h"
#include "base/CommandIds.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "view/CVormicaView.h"

#include <algorithm>

namespace vormica::app {

namespace {

namespace cmd = base::cmd;
namespace str = base::str;
using view::CVormicaView;

// Calls `kMember` on the target `kTarget` names, when there is one.
template <auto kTarget, auto kMember> void On(const CommandTargets &t)
{
    if (auto *target = t.*kTarget)
        (target->*kMember)();
}

template <auto kMember> constexpr auto OnView = On<&CommandTargets::view, kMember>;
template <auto kMember> constexpr auto OnDocs = On<&CommandTargets::docs, kMember>;
template <auto kMember> constexpr auto OnFrame = On<&CommandTargets::frame, kMember>;

void OnHelpContents(const CommandTargets &)
{
    ShowHelpFile();
}

// The view's commands read its state; without a view they stay enabled.
template <bool (*kRule)(const CVormicaView &)> CommandState WhenView(const CommandTargets &t)
{
    return {!t.view || kRule(*t.view), false};
}

// Commands that read the catalogue are refused while it is not loaded.
bool HaveCatalogue(const CVormicaView &v)
{
    return v.Catalogue() && v.Catalogue()->CaseCount() > 0;
}

bool RasterSelected(const CVormicaView &v)
{
    return v.Session().HasRasterSelected();
}

bool RasterSelectedAndCatalogue(const CVormicaView &v)
{
    return RasterSelected(v) && HaveCatalogue(v);
}

bool CanUndo(const CVormicaView &v)
{
    return v.Session().History().CanUndo();
}

bool CanRedo(const CVormicaView &v)
{
    return v.Session().History().CanRedo();
}

bool HasCaseModel(const CVormicaView &v)
{
    return v.HasCaseModel();
}

CommandState PreviewSkinState(const CommandTargets &t)
{
    return {true, t.view && t.view->InsideOnly()};
}

CommandState ToolBarState(const CommandTargets &t)
{
    return {true, t.frame && t.frame->ToolBarShown()};
}

CommandState StatusBarState(const CommandTargets &t)
{
    return {true, t.frame && t.frame->StatusBarShown()};
}

// Second ids reach the same handler as the first; the menus and the toolbar
// show only the first.
constexpr CommandEntry kCommands[] = {
    // File
    {cmd::kNew, str::kItemNew, OnView<&CVormicaView::OnFileNew>, WhenView<HaveCatalogue>, "new"},
    {cmd::kOpen, str::kItemOpen, OnDocs<&CVormicaDocManager::OnFileOpen>, nullptr, "open"},
    {cmd::kSave, str::kItemSave, OnDocs<&CVormicaDocManager::OnFileSave>, nullptr, "save"},
    {cmd::kSaveAs, str::kItemSaveAs, OnDocs<&CVormicaDocManager::OnFileSaveAs>},
    {cmd::kClose, 0, OnView<&CVormicaView::OnFileClose>},
    {cmd::kImportImage, str::kItemImportImage, OnView<&CVormicaView::OnImportImage>, WhenView<HaveCatalogue>},
    {cmd::kImportImageAlt, 0, OnView<&CVormicaView::OnImportImage>, WhenView<HaveCatalogue>},
    {cmd::kPageSetup, str::kItemPageSetup, OnView<&CVormicaView::OnPageSetup>, WhenView<HaveCatalogue>},
    {cmd::kPrint, str::kItemPrint, OnView<&CVormicaView::OnFilePrint>, WhenView<HasCaseModel>, "print"},
    {cmd::kPrintPreview, str::kItemPrintPreview, OnView<&CVormicaView::OnFilePrintPreview>,
     WhenView<HasCaseModel>},
    {cmd::kPrintOutlineTest, str::kItemPrintOutlineTest, OnView<&CVormicaView::OnPrintOutlineTest>,
     WhenView<HasCaseModel>},
    {cmd::kExportCutLine, str::kItemExportCutLine, OnView<&CVormicaView::OnExportCutLine>,
     WhenView<HasCaseModel>},
    {cmd::kPrinterCalibration, str::kItemPrinterCalibration, OnView<&CVormicaView::OnPrinterCalibration>},
    {cmd::kExit, str::kItemExit, OnFrame<&CMainFrame::close>},
    // Edit
    {cmd::kUndo, str::kItemUndo, OnView<&CVormicaView::OnUndoOrRedo>, WhenView<CanUndo>},
    {cmd::kRedo, str::kItemRedo, OnView<&CVormicaView::OnUndoOrRedo>, WhenView<CanRedo>},
    {cmd::kAddText, str::kItemAddText, OnView<&CVormicaView::OnAddText>, WhenView<HaveCatalogue>, "add-text"},
    {cmd::kAddTextAlt, 0, OnView<&CVormicaView::OnAddText>, WhenView<HaveCatalogue>},
    {cmd::kBackgroundColor, str::kItemBackgroundColor, OnView<&CVormicaView::OnBackgroundColour>},
    // View
    {cmd::kPreviewSkin, str::kItemPreviewSkin, OnView<&CVormicaView::OnPreviewSkin>, PreviewSkinState,
     "preview-skin", true},
    {cmd::kViewToolbar, str::kItemToolbar, OnFrame<&CMainFrame::ToggleToolBar>, ToolBarState, nullptr, true},
    {cmd::kViewStatusBar, str::kItemStatusBar, OnFrame<&CMainFrame::ToggleStatusBar>, StatusBarState, nullptr,
     true},
    {cmd::kZoom, str::kItemZoom, OnView<&CVormicaView::OnZoomDialog>},
    // Only on the toolbar; their text is their prompt.
    {cmd::kZoomIn, cmd::kZoomIn, OnView<&CVormicaView::ZoomIn>, nullptr, "zoom-in"},
    {cmd::kZoomOut, cmd::kZoomOut, OnView<&CVormicaView::ZoomOut>, nullptr, "zoom-out"},
    // Image
    {cmd::kDefaultPosition, str::kItemDefaultPosition, OnView<&CVormicaView::OnDefaultPosition>,
     WhenView<RasterSelectedAndCatalogue>, "default-position"},
    {cmd::kDefaultPositionAlt, 0, OnView<&CVormicaView::OnDefaultPosition>,
     WhenView<RasterSelectedAndCatalogue>},
    {cmd::kRotate, str::kItemRotate, OnView<&CVormicaView::OnRotate>, WhenView<RasterSelected>},
    {cmd::kScale, str::kItemScale, OnView<&CVormicaView::OnScale>, WhenView<RasterSelected>},
    {cmd::kCaseModels, str::kItemCaseModels, OnView<&CVormicaView::OnCaseModels>, WhenView<HaveCatalogue>},
    // Help
    {cmd::kAbout, str::kItemAbout, OnFrame<&CMainFrame::OnAppAbout>, nullptr, "about"},
    {cmd::kHelpContents, str::kItemHelpContents, OnHelpContents},
};

} // namespace

std::span<const CommandEntry> CommandTable()
{
    return kCommands;
}

const CommandEntry *FindCommand(int commandId)
{
    const auto found = std::ranges::find(kCommands, commandId, &CommandEntry::id);
    return found == std::end(kCommands) ? nullptr : &*found;
}

CommandState StateOf(const CommandEntry &entry, const CommandTargets &targets)
{
    return entry.state ? entry.state(targets) : CommandState{};
}

bool RunCommand(int commandId, const CommandTargets &targets)
{
    const CommandEntry *entry = FindCommand(commandId);
    if (!entry || !StateOf(*entry, targets).enabled)
        return false;
    entry->handler(targets);
    return true;
}

} // namespace vormica::app
