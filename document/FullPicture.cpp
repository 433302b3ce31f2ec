#include "document/FullPicture.h"

#include "render/ReducedCopies.h"

#include <QPromise>
#include <QThreadPool>

namespace vormica::document {

FullPicture::FullPicture(const QByteArray &bytes, int previewLevel)
    : cancel_(std::make_shared<std::atomic<bool>>(false))
{
    auto promise = std::make_shared<QPromise<Result>>();
    future_ = promise->future();
    promise->start();
    // The task owns what it reads (the bytes are shared, not copied) and the
    // flag, so the design may go at any time. Qt waits for the global pool
    // when the application ends; a cancelled decode ends at once.
    QThreadPool::globalInstance()->start([promise, bytes, previewLevel, flag = cancel_] {
        Result result;
        if (!flag->load())
            result.picture = render::PictureDecoder::Decode(bytes, &result.status, *flag);
        if (!result.picture.isNull() && result.picture.format() != QImage::Format_RGB32)
            result.picture = result.picture.convertToFormat(QImage::Format_RGB32);
        if (!result.picture.isNull() && !flag->load()) {
            result.copies = std::make_shared<render::ReducedCopies>(result.picture);
            result.copies->Level(previewLevel);
        }
        if (flag->load())
            result = Result{};
        promise->addResult(std::move(result));
        promise->finish();
    });
}

FullPicture::~FullPicture()
{
    cancel_->store(true);
}

FullPicture::Result FullPicture::Wait() const
{
    QFuture<Result> future = future_;
    future.waitForFinished();
    return future.resultCount() > 0 ? future.result() : Result{};
}

void FullPicture::WaitForAll()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace vormica::document
