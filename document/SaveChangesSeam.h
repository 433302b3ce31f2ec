#pragma once

#include <QString>

namespace vormica::document {

class CVormicaDoc;

// How the document asks "Save changes to <name>?" and saves: the GUI fills it
// with a message box and its Save/Save As path, tests with scripted answers.
class SaveChangesSeam {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~SaveChangesSeam() = default;
    // Shows `question` with the buttons Yes, No and Cancel.
    virtual Answer AskSaveChanges(const QString &question) = 0;
    // The normal save path: Save to the document's path, or Save As when it
    // has none. Reports its own failure to the user. True when saved.
    virtual bool SaveDocument(CVormicaDoc &doc) = 0;
};

} // namespace vormica::document
