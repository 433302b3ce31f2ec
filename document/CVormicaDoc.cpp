#include "document/CVormicaDoc.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "base/WholeFile.h"
#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "document/DesignFile.h"
#include "document/SaveChangesSeam.h"

#include <QFile>
#include <QFileInfo>

namespace vormica::document {

namespace {
// Reads a regular file whole; false for anything else (a folder, a pipe that
// would block, a file over the limit) and for a short read.
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &out)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > maxBytes)
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != size)
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace

void RestorePlacement(render::PlacedRaster &raster, const render::Placement &p)
{
    raster.SetScaleAndPosition(p.x, p.y, p.scaleX, p.scaleY);
    raster.UpdatePivot();
    raster.SetAngle(p.angle);
    raster.restorePending = 1;
    raster.savedPlacement = p;
}

CVormicaDoc::CVormicaDoc() = default;

void CVormicaDoc::SetPathName(const QString &path)
{
    const QFileInfo info(path);
    pathName_ = info.absoluteFilePath();
    title_ = info.fileName();
}

QString CVormicaDoc::DisplayName() const
{
    if (!pathName_.isEmpty()) {
        const QString name = QFileInfo(pathName_).fileName();
        if (!name.isEmpty())
            return name;
    }
    if (!title_.isEmpty())
        return title_;
    return base::LoadLocalizedString(base::str::kUntitled);
}

void CVormicaDoc::DeleteContents()
{
    static_cast<SkinDesign &>(*this) = SkinDesign();
}

bool CVormicaDoc::OnNewDocument()
{
    DeleteContents();
    pathName_.clear();
    title_ = base::LoadLocalizedString(base::str::kUntitled);
    modified_ = false;
    return true;
}

bool CVormicaDoc::SaveModified()
{
    if (!IsModified()) {
        continueAfterPrompt = true;
        return true;
    }
    QString question = base::LoadLocalizedString(base::str::kAskToSave);
    question.replace(QLatin1String("%1"), DisplayName());
    SaveChangesSeam::Answer answer = SaveChangesSeam::Answer::Cancel;
    if (seam_ != nullptr)
        answer = seam_->AskSaveChanges(question);
    switch (answer) {
    case SaveChangesSeam::Answer::No:
        continueAfterPrompt = true;
        return true;
    case SaveChangesSeam::Answer::Yes:
        continueAfterPrompt = seam_->SaveDocument(*this);
        return continueAfterPrompt;
    case SaveChangesSeam::Answer::Cancel:
        break;
    }
    continueAfterPrompt = false;
    return false;
}

FileResult CVormicaDoc::OnOpenDocument(const QString &path)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxDesignFileBytes, bytes))
        return FileResult::FailedToOpen;
    const ArchiveError error = LoadFromBytes(bytes);
    if (error != ArchiveError::None)
        return FileResultFromArchiveError(error);
    SetPathName(path);
    modified_ = false;
    return FileResult::Ok;
}

FileResult CVormicaDoc::OnSaveDocument(const QString &path)
{
    if (!base::WriteWholeFile(path, SaveToBytes()))
        return FileResult::FailedToSave;
    SetPathName(path);
    modified_ = false;
    return FileResult::Ok;
}

void CVormicaDoc::Serialize(ArchiveWriter &ar) const
{
    DesignFile file;
    file.hasPictureBytes = hasPictureBytes;
    file.hasTextTag = hasTextTag;
    if (hasPictureBytes) {
        file.pictureBytes = pictureBytes;
        file.picturePlacement = picture.GetPlacement();
    }
    if (hasTextTag) {
        file.textTag = textTag;
        file.textPlacement = textRaster.GetPlacement();
    }
    file.caseIndex = caseIndex;
    file.paperIndex = paperIndex;
    file.backgroundColour = backgroundColour;
    file.Write(ar);
}

bool CVormicaDoc::Serialize(ArchiveReader &ar)
{
    DesignFile file;
    if (!DesignFile::Read(ar, file))
        return false;

    SkinDesign fresh;
    fresh.hasPictureBytes = file.hasPictureBytes;
    fresh.hasTextTag = file.hasTextTag;
    if (file.hasPictureBytes) {
        fresh.pictureBytes = std::move(file.pictureBytes);
        // Decoded from memory. Bytes that do not decode leave the raster
        // empty; they and the placement are still kept and saved again.
        fresh.picture.LoadPictureFromBytes(fresh.pictureBytes);
        RestorePlacement(fresh.picture, file.picturePlacement);
    }
    if (file.hasTextTag) {
        fresh.textTag.shown = file.textTag.shown;
        fresh.textTag.text = file.textTag.text;
        fresh.textTag.font = file.textTag.font;
        fresh.textTag.colour = file.textTag.colour;
        // Measures the text again: the stored width and height are ignored.
        fresh.textRaster.RenderTextTag(fresh.textTag);
        RestorePlacement(fresh.textRaster, file.textPlacement);
    }
    fresh.caseIndex = file.caseIndex;
    fresh.paperIndex = file.paperIndex;
    fresh.backgroundColour = file.backgroundColour;
    // The corners of the rotated picture show the design's background.
    fresh.picture.fillColour = file.backgroundColour;
    fresh.caseApplyPending = true;

    static_cast<SkinDesign &>(*this) = std::move(fresh);
    openedFromFile = true;
    return true;
}

QByteArray CVormicaDoc::SaveToBytes() const
{
    ArchiveWriter ar;
    Serialize(ar);
    return ar.TakeBytes();
}

ArchiveError CVormicaDoc::LoadFromBytes(QByteArrayView bytes)
{
    return LoadFromBytes(bytes, base::SelectedCodePage());
}

ArchiveError CVormicaDoc::LoadFromBytes(QByteArrayView bytes, uint32_t ansiCodePage)
{
    ArchiveReader ar(bytes, static_cast<int>(ansiCodePage));
    Serialize(ar);
    return ar.Error();
}

bool CVormicaDoc::ImportPictureBytes(const QString &path)
{
    ClearPictureBytes();
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxPictureBytes, bytes))
        return false;
    pictureBytes = std::move(bytes);
    hasPictureBytes = true;
    return true;
}

void CVormicaDoc::ClearPictureBytes()
{
    pictureBytes = QByteArray();
    hasPictureBytes = false;
}

} // namespace vormica::document
