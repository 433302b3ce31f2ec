#pragma once

#include "document/ArchiveError.h"

namespace vormica::document {

// Outcome of opening or saving a design file. The GUI and the export command
// show the framework message named by FileResultStringId.
enum class FileResult {
    Ok,
    UnexpectedFileFormat, // 61728 "Unexpected file format."
    FailedToOpen,         // 61697 "Failed to open document."
    FailedToSave,         // 61698 "Failed to save document."
};

// The string id of the message for a failure; 0 for Ok.
int FileResultStringId(FileResult result);
FileResult FileResultFromArchiveError(ArchiveError error);

} // namespace vormica::document
