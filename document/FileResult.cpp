#include "document/FileResult.h"

#include "app/StringIds.h"

namespace vormica::document {

int FileResultStringId(FileResult result)
{
    switch (result) {
    case FileResult::Ok:
        return 0;
    case FileResult::UnexpectedFileFormat:
        return app::str::kUnexpectedFileFormat;
    case FileResult::FailedToOpen:
        return app::str::kFailedToOpenDoc;
    case FileResult::FailedToSave:
        return app::str::kFailedToSaveDoc;
    }
    return app::str::kFailedToOpenDoc;
}

FileResult FileResultFromArchiveError(ArchiveError error)
{
    switch (error) {
    case ArchiveError::None:
        return FileResult::Ok;
    case ArchiveError::EndOfFile:
    case ArchiveError::BadFormat:
        return FileResult::UnexpectedFileFormat;
    case ArchiveError::Generic:
        return FileResult::FailedToOpen;
    }
    return FileResult::FailedToOpen;
}

} // namespace vormica::document
