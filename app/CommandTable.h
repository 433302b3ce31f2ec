#pragma once

#include <QString>

#include <span>

namespace vormica::view {
class CVormicaView;
}

namespace vormica::app {

class CMainFrame;
class CVormicaDocManager;

// Whether a command's menu item and toolbar button are enabled and checked.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandState &) const = default;
};

// What the commands act on. Any may be null: a command whose target is
// missing is enabled and does nothing, as before the window is complete.
struct CommandTargets {
    CMainFrame *frame = nullptr;
    view::CVormicaView *view = nullptr;
    CVormicaDocManager *docs = nullptr;
};

// One command: its id, the string id of its menu text (0: reached by id only,
// no action of its own), what it does, when it is enabled or checked, its
// toolbar image, its keys ("Ctrl+Z; Alt+Backspace", the first one shown in the
// menu) and, for a text that names what it acts on, the text of the moment.
struct CommandEntry {
    int id = 0;
    int textId = 0;
    void (*handler)(const CommandTargets &) = nullptr;
    CommandState (*state)(const CommandTargets &) = nullptr; // null: enabled, never checked
    const char *icon = nullptr;                              // toolbar image name, or null
    bool checkable = false;
    const char *keys = nullptr;
    QString (*text)(const CommandTargets &) = nullptr; // null: the text of textId
};

// Every command of the program, one entry each.
std::span<const CommandEntry> CommandTable();
// The entry of `commandId`, or null.
const CommandEntry *FindCommand(int commandId);
CommandState StateOf(const CommandEntry &entry, const CommandTargets &targets);
// Carries out the command when it is enabled; false when it is not, or unknown.
bool RunCommand(int commandId, const CommandTargets &targets);

} // namespace vormica::app
