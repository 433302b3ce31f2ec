// Saves a design with `size` picture bytes to `path` and reports how it went,
// for the tests that need a process of its own: one with a file-size limit
// (a full disk without root) or one running as another user.
// Exit status: 0 saved, 3 refused with the design still marked modified,
// 4 anything else.
#include "document/CVormicaDoc.h"

#include <QCoreApplication>
#include <QStringList>

using namespace vormica::document;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 4;
    bool ok = false;
    const qsizetype size = args[2].toLongLong(&ok);
    if (!ok || size < 0)
        return 4;

    CVormicaDoc doc;
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t x = 0x12345678u;
    for (char &c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    doc.pictureBytes = bytes;
    doc.hasPictureBytes = 1;
    doc.SetModifiedFlag(true);
    const FileResult result = doc.OnSaveDocument(args[1]);
    if (result == FileResult::Ok)
        return doc.IsModified() ? 4 : 0;
    if (result == FileResult::FailedToSave && doc.IsModified() && doc.GetPathName().isEmpty())
        return 3;
    return 4;
}
