#pragma once

#include "render/PictureDecoder.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>

#include <atomic>
#include <memory>

namespace vormica::render {
class ReducedCopies;
}

namespace vormica::document {

// The whole picture of a design decoded on a worker thread while the design
// shows a first look (render::PlacedRaster::LoadPicturePreview). The worker
// also makes the reduced copy the first look stood for, so the swap costs
// the interface nothing at full resolution.
//
// Shared by the design and every undo step copied from it, so a step that
// holds the first look gets the same whole picture back. Dropping the last
// owner cancels the decode: the decoder stops at its next read and what it
// gives is never used.
class FullPicture {
public:
    struct Result {
        QImage picture; // Format_RGB32, null when it did not decode
        std::shared_ptr<render::ReducedCopies> copies;
        render::PictureDecoder::Status status = render::PictureDecoder::Status::DecodeFailed;
    };

    // Starts decoding `bytes`; `previewLevel` is the level of the first look.
    FullPicture(const QByteArray &bytes, int previewLevel);
    ~FullPicture();
    FullPicture(const FullPicture &) = delete;
    FullPicture &operator=(const FullPicture &) = delete;

    bool Ready() const { return future_.isFinished(); }
    // Blocks until the decode has ended.
    Result Wait() const;
    // Finishes when the decode has ended, for a QFutureWatcher.
    QFuture<Result> Future() const { return future_; }

    // Blocks until every decode started so far has ended (tests, the bench).
    static void WaitForAll();

private:
    std::shared_ptr<std::atomic<bool>> cancel_;
    QFuture<Result> future_;
};

} // namespace vormica::document
