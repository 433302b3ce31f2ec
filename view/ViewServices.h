#pragma once

#include <functional>

namespace vormica::dialogs {
class DialogSeam;
class PrinterSeam;
} // namespace vormica::dialogs

namespace vormica::view {

// What the workspace window needs from around it. All optional: without a
// dialog seam commands that ask the user do nothing; without runNewDocument
// the document is emptied in place.
struct ViewServices {
    dialogs::DialogSeam *dialogs = nullptr;
    dialogs::PrinterSeam *printers = nullptr;
    // The framework's new-document procedure: the save-changes question, then
    // an empty document. The document's continueAfterPrompt tells the outcome.
    std::function<void()> runNewDocument;
};

} // namespace vormica::view
