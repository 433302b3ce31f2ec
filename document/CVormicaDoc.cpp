#include "document/CVormicaDoc.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/NativePath.h"
#include "base/StringIds.h"
#include "base/WholeFile.h"
#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "document/DesignFile.h"
#include "document/DesignMemory.h"
#include "document/SaveChangesSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vormica::document {

namespace {
// Opens a regular file for reading by the bytes of its name (NativePath.h),
// refusing anything else (a folder, a pipe that would block) and files over
// `maxBytes`.
bool OpenRegularFile(const QString &path, qint64 maxBytes, QFile &file)
{
    const QByteArray native = base::NativeFromPath(path);
    if (native.isEmpty())
        return false;
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

// Reads a regular file whole; false for anything else and for a short read.
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &out)
{
    QFile file;
    if (!OpenRegularFile(path, maxBytes, file))
        return false;
    const qint64 size = file.size();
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
    raster.restorePending = true;
    raster.savedPlacement = p;
}

CVormicaDoc::CVormicaDoc() = default;

void CVormicaDoc::SetPathName(const QString &path)
{
    const QFileInfo info(path);
    pathName_ = info.absoluteFilePath();
    title_ = info.fileName();
}

void CVormicaDoc::ForgetPathName()
{
    pathName_.clear();
    title_ = base::LoadLocalizedString(base::str::kUntitled);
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
    ForgetPathName();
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
    QFile file;
    if (!OpenRegularFile(path, kMaxDesignFileBytes, file))
        return FileResult::FailedToOpen;
    // Read from the file itself: the picture's bytes go straight into the
    // design, never through a buffer of the whole file.
    ArchiveReader ar(file, file.size(), static_cast<int>(base::SelectedCodePage()));
    Serialize(ar);
    const ArchiveError error = ar.Error();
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
    if (file.hasTextTag) {
        fresh.textTag.shown = file.textTag.shown;
        fresh.textTag.text = file.textTag.text;
        fresh.textTag.font = file.textTag.font;
        fresh.textTag.colour = file.textTag.colour;
        // Measures the text again: the stored width and height are ignored.
        fresh.textRaster.RenderTextTag(fresh.textTag);
        RestorePlacement(fresh.textRaster, file.textPlacement);
    }
    if (file.hasPictureBytes) {
        fresh.pictureBytes = std::move(file.pictureBytes);
        // Decoded from memory after the text, so that the budget counts both.
        // Bytes that do not decode leave the raster empty and say why; they
        // and the placement are still kept and saved again.
        DecodeDesignPicture(fresh);
        RestorePlacement(fresh.picture, file.picturePlacement);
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
    // The whole decode of those bytes is wanted no more (an undo step that
    // holds it keeps it going).
    fullPicture.reset();
}

bool CVormicaDoc::ImportPicture(const QString &path, QString *problem, render::PictureDecoder::Status *status,
                                QSize *declaredSize)
{
    using Status = render::PictureDecoder::Status;
    auto refuse = [&](Status why, const QString &text, QSize declared) {
        if (problem)
            *problem = text;
        if (status)
            *status = why;
        if (declaredSize)
            *declaredSize = declared;
        return false;
    };
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxPictureBytes, bytes)) {
        // Over the size a design file can store the picture in: said as such.
        if (QFileInfo(path).size() > kMaxPictureBytes)
            return refuse(Status::TooLarge,
                          QStringLiteral("The picture file is larger than the %1 MB a design can hold.")
                              .arg(kMaxPictureBytes >> 20),
                          {});
        return refuse(Status::Unreadable, PictureProblemText(Status::Unreadable), {});
    }
    Status decodeStatus = Status::Ok;
    // A large JPEG shows at once from a first look, decoded whole meanwhile.
    const FirstLook look = ReadFirstLook(*this, bytes);
    if (look.level > 0) {
        ShowFirstLook(*this, look, bytes);
    } else {
        QString why;
        QSize declared;
        const QImage decoded = DecodePictureWithinBudget(*this, bytes, decodeStatus, why, &declared);
        if (decoded.isNull())
            return refuse(decodeStatus == Status::Ok ? Status::DecodeFailed : decodeStatus, why, declared);
        picture.LoadDecodedPicture(decoded);
        fullPicture.reset();
    }
    pictureBytes = std::move(bytes);
    hasPictureBytes = true;
    pictureStatus = decodeStatus;
    pictureProblem.clear();
    if (status)
        *status = decodeStatus;
    return true;
}

} // namespace vormica::document
