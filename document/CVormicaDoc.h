#pragma once

#include "document/ArchiveError.h"
#include "document/FileResult.h"
#include "document/SkinDesign.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace vormica::document {

class ArchiveReader;
class ArchiveWriter;
class SaveChangesSeam;

// The one document of the application: the skin design (SkinDesign's fields,
// read and changed directly by the view) plus what the framework keeps for a
// document: its path, title and modified flag. New and Open reuse it.
//
// Opening is all or nothing: a file is read into a fresh design and taken
// over only when every value was read, so a failed open leaves the design, the
// path and the modified flag as they were. Saving goes through QSaveFile and
// reports success only after the new file was read back and found complete.
class CVormicaDoc : public SkinDesign {
public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 kMaxDesignFileBytes = qint64(1) << 30;
    // Picture files larger than this are not imported (the design file stores
    // the count in 32 bits and must stay openable).
    static constexpr qint64 kMaxPictureBytes = qint64(512) << 20;

    CVormicaDoc();
    CVormicaDoc(const CVormicaDoc &) = delete;
    CVormicaDoc &operator=(const CVormicaDoc &) = delete;

    // Not owned; null until the GUI sets one. Without a seam SaveModified
    // cannot ask and answers as Cancel, so nothing is ever dropped unasked.
    void SetSaveChangesSeam(SaveChangesSeam *seam) { seam_ = seam; }

    // --- what the framework keeps for a document ---
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    // Absolute path of the file the design was opened from or saved to; empty
    // for a design never saved.
    const QString &GetPathName() const { return pathName_; }
    // Records the path and sets the title to the file's name.
    void SetPathName(const QString &path);
    // No file any more: the path is cleared and the title is "Untitled".
    void ForgetPathName();
    const QString &GetTitle() const { return title_; }
    void SetTitle(const QString &title) { title_ = title; }
    // The name the save-changes question shows: the file's name, else the
    // title, else "Untitled" (string 61443).
    QString DisplayName() const;

    // --- the framework's operations ---
    // Empties the design (New and Open start from an empty design).
    // openedFromFile and continueAfterPrompt are working state and stay.
    void DeleteContents();
    // Empties the design, clears the path and the modified flag, and sets the
    // title to "Untitled" (string 61443).
    bool OnNewDocument();
    // Before the design is replaced or the program closes: asks "Save changes
    // to %1?" when modified. True to continue (No, or Yes and saved, or not
    // modified), false to stop (Cancel, or the save failed). Sets
    // continueAfterPrompt to the same decision.
    bool SaveModified();
    // Reads the file and, only on success, takes it over: path recorded,
    // modified flag cleared, caseApplyPending and openedFromFile set.
    FileResult OnOpenDocument(const QString &path);
    // Writes the design to `path` atomically and checks it. On success the
    // path is recorded and the modified flag cleared; on failure nothing
    // changes and the previous file, if any, is left as it was.
    FileResult OnSaveDocument(const QString &path);

    // --- the design file ---
    // Storing: the values in file order. Serialize does not touch the
    // modified flag.
    void Serialize(ArchiveWriter &ar) const;
    // Loading: reads a whole design and takes it over only when it was read
    // to its last value; false with the reader's error otherwise, the
    // document unchanged. On success caseApplyPending and openedFromFile are set.
    bool Serialize(ArchiveReader &ar);
    QByteArray SaveToBytes() const;
    // Loads with the ANSI code page of the selected user-interface language,
    // or with `ansiCodePage`.
    ArchiveError LoadFromBytes(QByteArrayView bytes);
    ArchiveError LoadFromBytes(QByteArrayView bytes, uint32_t ansiCodePage);

    // --- the picture file's bytes ---
    // Keeps a copy of the picture file for saving. False when it cannot be
    // read (or is over kMaxPictureBytes); the design then holds no bytes.
    bool ImportPictureBytes(const QString &path);
    // Drops the picture bytes: count 0, hasPictureBytes 0, and the whole
    // decode behind a first look of them.
    void ClearPictureBytes();
    // Reads the picture file once and puts it in place of the design's
    // picture, its bytes kept for saving, when it decodes within the memory
    // budget (DecodePictureWithinBudget); the caller then places it. Otherwise
    // the design keeps its picture and bytes, and `problem`, `status` and
    // `declaredSize` (when given) say why: a file over kMaxPictureBytes is
    // TooLarge with no size, one that cannot be read Unreadable. A large JPEG
    // is put in place as a first look (DecodeDesignPicture).
    bool ImportPicture(const QString &path, QString *problem = nullptr,
                       render::PictureDecoder::Status *status = nullptr, QSize *declaredSize = nullptr);

    // The decision of the last save-changes question: 1 continue, 0 stop.
    bool continueAfterPrompt = true;
    // 1 once a file was opened: the view then does not start the new skin
    // wizard at its first drawing.
    bool openedFromFile = false;

private:
    SaveChangesSeam *seam_ = nullptr;
    bool modified_ = false;
    QString pathName_;
    QString title_;
};

// Restores a stored placement into a raster as loading does: scale and
// position, pivot at the centre of its bounds, angle (marking the rotated
// bitmaps for rebuilding), then restorePending with savedPlacement := p so
// that the next PrepareForDrawing puts the raster back at p.
void RestorePlacement(render::PlacedRaster &raster, const render::Placement &p);

} // namespace vormica::document
