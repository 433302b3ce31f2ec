#pragma once

#include <QString>

namespace vormica::dialogs {

// Where the next file dialog of the run opens: the user's pictures folder the
// first time (home where there is none), then the folder of the file the user
// last chose in any of them.
class FileDialogFolder {
public:
    QString StartFolder() const;
    void Remember(const QString &chosenFile);

private:
    QString lastFolder_;
};

} // namespace vormica::dialogs
