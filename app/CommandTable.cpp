/*
 * Holds the program's single table of commands and the small functions its entries point at. Each
 * entry pairs a command id with a handler and an optional state function, both of which take the
 * same CommandTargets. The handlers are template instances that forward to a member of the view,
 * the document manager or the main frame, and do nothing when that target is null. RunCommand
 * finds the entry by linear search, asks StateOf, and calls the handler only when the command is
 * enabled, so the state functions also guard the handlers. Because the table is constexpr, its
 * entries hold plain function pointers fixed at compile time.
 */
#include "app/CommandTable.h"

#include "app/CMainFrame.h"
#include "app/CVormicaDocManager.h"
#include "app/ShowHelpFile.h"
#include "base/CommandIds.h"
#include "base/LocalizedStrings.h"
#include "base/RecentFileList.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "view/CVormicaView.h"
#include "view/DesignCommands.h"
#include "view/ViewPrinting.h"

#include <algorithm>

namespace vormica::app {

namespace {

namespace cmd = base::cmd;
namespace str = base::str;
using view::CVormicaView;
using view::DesignCommands;

// Calls `kMember` on the target `kTarget` names, when there is one.
template <auto kTarget, auto kMember> void On(const CommandTargets &t)
{
    // `t.*kTarget` reads the pointer member that kTarget names, for example &CommandTargets::docs,
    // and `->*` calls kMember on the object it points to.
    if (auto *target = t.*kTarget)
        (target->*kMember)();
}

// These aliases fix the target, so an entry reads OnView<&CVormicaView::ZoomIn> and one template
// instance exists per member.
template <auto kMember> constexpr auto OnView = On<&CommandTargets::view, kMember>;
template <auto kMember> constexpr auto OnDocs = On<&CommandTargets::docs, kMember>;
template <auto kMember> constexpr auto OnFrame = On<&CommandTargets::frame, kMember>;

// A design command: asks, edits, and the view acts on what changed.
template <auto kMember> void OnDesign(const CommandTargets &t)
{
    // The design command's result goes straight to the view's Apply, so each entry needs just the
    // DesignCommands member.
    if (CVormicaView *v = t.view)
        v->Apply((v->Commands().*kMember)());
}

template <void (*kPrint)(CVormicaView &)> void OnPrint(const CommandTargets &t)
{
    if (t.view)
        kPrint(*t.view);
}

void OnHelpContents(const CommandTargets &)
{
    ShowHelpFile();
}

// The view's commands read its state; without a view they stay enabled.
template <bool (*kRule)(const CVormicaView &)> CommandState WhenView(const CommandTargets &t)
{
    // These rules decide only `enabled`; `checked` stays false for every command that uses them.
    return {!t.view || kRule(*t.view), false};
}

// Commands that read the catalogue are refused while it is not loaded.
bool HaveCatalogue(const CVormicaView &v)
{
    // A missing catalogue and a loaded one with no cases both count as not loaded.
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
    return v.Session().History().canUndo();
}

bool CanRedo(const CVormicaView &v)
{
    return v.Session().History().canRedo();
}

// "Undo Rotate": the plain text while there is nothing to name.
template <int kPlainId, int kNamedId, bool kUndo> QString StepText(const CommandTargets &t)
{
    const QUndoStack *history = t.view ? &t.view->Session().History() : nullptr;
    // An empty step name means there is nothing to name, e.g. an empty stack; with undo text
    // "Rotate", that name fills the named string's placeholder through arg.
    const QString step = !history ? QString() : kUndo ? history->undoText() : history->redoText();
    return step.isEmpty() ? base::LoadLocalizedString(kPlainId)
                          : base::LoadLocalizedString(kNamedId).arg(step);
}

bool HasCaseModel(const CVormicaView &v)
{
    return v.Output().HasCaseModel();
}

template <int kIndex> void OnRecentFile(const CommandTargets &t)
{
    if (t.docs)
        t.docs->OpenRecentFile(kIndex);
}

template <int kIndex> CommandState RecentFileState(const CommandTargets &t)
{
    const base::RecentFileList *files = t.docs ? t.docs->RecentFiles() : nullptr;
    // With two files in the list, RecentFileState<2> and <3> are false, so the third and fourth
    // entries are disabled.
    return {files && kIndex < files->Files().size(), false};
}

CommandState PreviewSkinState(const CommandTargets &t)
{
    // Always enabled; checked only when a view exists and it shows the inside only.
    return {true, t.view && t.view->View().InsideOnly()};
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
    {cmd::kNew, str::kItemNew, OnView<&CVormicaView::OnFileNew>, WhenView<HaveCatalogue>, "new", false,
     "Ctrl+N"},
    {cmd::kOpen, str::kItemOpen, OnDocs<&CVormicaDocManager::OnFileOpen>, nullptr, "open", false, "Ctrl+O"},
    {cmd::kSave, str::kItemSave, OnDocs<&CVormicaDocManager::OnFileSave>, nullptr, "save", false, "Ctrl+S"},
    {cmd::kSaveAs, str::kItemSaveAs, OnDocs<&CVormicaDocManager::OnFileSaveAs>},
    {cmd::kClose, 0, OnView<&CVormicaView::OnFileClose>},
    {cmd::kImportImage, str::kItemImportImage, OnDesign<&DesignCommands::ImportImage>,
     WhenView<HaveCatalogue>},
    {cmd::kImportImageAlt, 0, OnDesign<&DesignCommands::ImportImage>, WhenView<HaveCatalogue>},
    {cmd::kPageSetup, str::kItemPageSetup, OnDesign<&DesignCommands::PageSetup>, WhenView<HaveCatalogue>},
    {cmd::kPrint, str::kItemPrint, OnPrint<view::PrintDesign>, WhenView<HasCaseModel>, "print", false,
     "Ctrl+P"},
    {cmd::kPrintPreview, str::kItemPrintPreview, OnPrint<view::PreviewDesign>, WhenView<HasCaseModel>},
    {cmd::kPrintOutlineTest, str::kItemPrintOutlineTest, OnPrint<view::PrintOutlineTest>,
     WhenView<HasCaseModel>},
    {cmd::kExportCutLine, str::kItemExportCutLine, OnPrint<view::ExportCutLine>, WhenView<HasCaseModel>},
    {cmd::kPrinterCalibration, str::kItemPrinterCalibration, OnPrint<view::CalibratePrinter>},
    {cmd::kRecentFile1, str::kItemRecentFile, OnRecentFile<0>, RecentFileState<0>},
    {cmd::kRecentFile2, str::kItemRecentFile, OnRecentFile<1>, RecentFileState<1>},
    {cmd::kRecentFile3, str::kItemRecentFile, OnRecentFile<2>, RecentFileState<2>},
    {cmd::kRecentFile4, str::kItemRecentFile, OnRecentFile<3>, RecentFileState<3>},
    {cmd::kExit, str::kItemExit, OnFrame<&CMainFrame::close>, nullptr, nullptr, false, "Ctrl+Q"},
    // Edit
    {cmd::kUndo, str::kItemUndo, OnDesign<&DesignCommands::Undo>, WhenView<CanUndo>, nullptr, false,
     "Ctrl+Z; Alt+Backspace", StepText<str::kItemUndo, str::kUndoNamed, true>},
    {cmd::kRedo, str::kItemRedo, OnDesign<&DesignCommands::Redo>, WhenView<CanRedo>, nullptr, false,
     "Ctrl+Shift+Z; Ctrl+Y", StepText<str::kItemRedo, str::kRedoNamed, false>},
    {cmd::kUndoHistory, str::kItemUndoHistory, OnFrame<&CMainFrame::ShowUndoHistory>},
    {cmd::kAddText, str::kItemAddText, OnDesign<&DesignCommands::AddText>, WhenView<HaveCatalogue>,
     "add-text"},
    {cmd::kAddTextAlt, 0, OnDesign<&DesignCommands::AddText>, WhenView<HaveCatalogue>},
    {cmd::kBackgroundColor, str::kItemBackgroundColor, OnDesign<&DesignCommands::BackgroundColour>},
    // View
    {cmd::kPreviewSkin, str::kItemPreviewSkin, OnView<&CVormicaView::OnPreviewSkin>, PreviewSkinState,
     "preview-skin", true},
    {cmd::kViewToolbar, str::kItemToolbar, OnFrame<&CMainFrame::ToggleToolBar>, ToolBarState, nullptr, true},
    {cmd::kViewStatusBar, str::kItemStatusBar, OnFrame<&CMainFrame::ToggleStatusBar>, StatusBarState, nullptr,
     true},
    {cmd::kZoom, str::kItemZoom, OnView<&CVormicaView::OnZoomDialog>},
    {cmd::kZoomToFit, str::kItemZoomToFit, OnView<&CVormicaView::OnZoomToFit>, nullptr, nullptr, false,
     "Ctrl+0"},
    {cmd::kActualSize, str::kItemActualSize, OnView<&CVormicaView::OnActualSize>, nullptr, nullptr, false,
     "Ctrl+1"},
    // Only on the toolbar; their text is their prompt.
    {cmd::kZoomIn, cmd::kZoomIn, OnView<&CVormicaView::ZoomIn>, nullptr, "zoom-in", false, "Ctrl++; Ctrl+="},
    {cmd::kZoomOut, cmd::kZoomOut, OnView<&CVormicaView::ZoomOut>, nullptr, "zoom-out", false, "Ctrl+-"},
    // Image
    {cmd::kDefaultPosition, str::kItemDefaultPosition, OnDesign<&DesignCommands::DefaultPosition>,
     WhenView<RasterSelectedAndCatalogue>, "default-position"},
    {cmd::kDefaultPositionAlt, 0, OnDesign<&DesignCommands::DefaultPosition>,
     WhenView<RasterSelectedAndCatalogue>},
    {cmd::kRotate, str::kItemRotate, OnDesign<&DesignCommands::Rotate>, WhenView<RasterSelected>},
    {cmd::kScale, str::kItemScale, OnDesign<&DesignCommands::Scale>, WhenView<RasterSelected>},
    {cmd::kCaseModels, str::kItemCaseModels, OnView<&CVormicaView::OnCaseModels>, WhenView<HaveCatalogue>},
    // Help
    {cmd::kAbout, str::kItemAbout, OnFrame<&CMainFrame::OnAppAbout>, nullptr, "about"},
    {cmd::kHelpContents, str::kItemHelpContents, OnHelpContents, nullptr, nullptr, false, "F1"},
};

} // namespace

std::span<const CommandEntry> CommandTable()
{
    // The array has static storage, so the span stays valid for the whole run.
    return kCommands;
}

const CommandEntry *FindCommand(int commandId)
{
    // Linear search by id; if an id were listed twice, the first entry would win.
    const auto found = std::ranges::find(kCommands, commandId, &CommandEntry::id);
    return found == std::end(kCommands) ? nullptr : &*found;
}

CommandState StateOf(const CommandEntry &entry, const CommandTargets &targets)
{
    // An entry without a state function gets the default: enabled and not checked.
    return entry.state ? entry.state(targets) : CommandState{};
}

bool RunCommand(int commandId, const CommandTargets &targets)
{
    const CommandEntry *entry = FindCommand(commandId);
    // A disabled command is refused here, so its handler never sees the state its rule excludes;
    // each entry in the table supplies a handler.
    if (!entry || !StateOf(*entry, targets).enabled)
        return false;
    entry->handler(targets);
    return true;
}

} // namespace vormica::app
