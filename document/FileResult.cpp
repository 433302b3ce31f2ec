/*
 * Turns file outcomes into framework message ids, and archive reader errors into file outcomes.
 */
#include "document/FileResult.h"

#include "base/StringIds.h"

namespace vormica::document {

int FileResultStringId(FileResult result)
{
    switch (result) {
    case FileResult::Ok:
        return 0;
    case FileResult::UnexpectedFileFormat:
        return base::str::kUnexpectedFileFormat;
    case FileResult::FailedToOpen:
        return base::str::kFailedToOpenDoc;
    case FileResult::FailedToSave:
        return base::str::kFailedToSaveDoc;
    }
    // A value outside the enumerators falls back to the message for a failure to open.
    return base::str::kFailedToOpenDoc;
}

FileResult FileResultFromArchiveError(ArchiveError error)
{
    switch (error) {
    case ArchiveError::None:
        return FileResult::Ok;
    // A file that ends early and one holding an impossible value both count as a wrong format, not
    // as a failure to open.
    case ArchiveError::EndOfFile:
    case ArchiveError::BadFormat:
        return FileResult::UnexpectedFileFormat;
    case ArchiveError::Generic:
        return FileResult::FailedToOpen;
    }
    return FileResult::FailedToOpen;
}

} // namespace vormica::document
