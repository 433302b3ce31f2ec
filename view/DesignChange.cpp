/*
 * Implements design steps for a QUndoStack. Each step holds a DesignSnapshot of the design before
 * and after a change, plus a callback that applies a snapshot. Undo applies the before state, and
 * redo applies the after state unless the step is still done. A step that continues one with the
 * same key merges into it, and it becomes obsolete when the merged result compares the same as its
 * start.
 */
#include "view/DesignChange.h"

namespace vormica::view {

namespace {

// Images are compared by cacheKey, so two separately decoded images with equal pixels count as
// different. Placement, fill colour and content flag must also match.
bool SameRaster(const render::PlacedRaster &a, const render::PlacedRaster &b)
{
    return a.hasContent == b.hasContent && a.placement == b.placement &&
           a.imageHolder.cacheKey() == b.imageHolder.cacheKey() &&
           a.sourceBitmap.cacheKey() == b.sourceBitmap.cacheKey() && a.fillColour == b.fillColour;
}

// A first look and the whole picture put in its place since are one picture.
bool SamePicture(const document::SkinDesign &a, const document::SkinDesign &b)
{
    // When both designs share one fullPicture decode and either still shows the preview, their
    // image keys differ though they are the same picture. Only content, placement and fill are
    // compared then.
    if (a.fullPicture && a.fullPicture == b.fullPicture && (a.picture.IsPreview() || b.picture.IsPreview()))
        return a.picture.hasContent == b.picture.hasContent && a.picture.placement == b.picture.placement &&
               a.picture.fillColour == b.picture.fillColour;
    return SameRaster(a.picture, b.picture);
}

} // namespace

// The picture bytes are compared by data pointer, so only a shared copy counts as the same. The
// outline is compared by its point count alone.
bool DesignSnapshot::SameAs(const DesignSnapshot &other) const
{
    const document::SkinDesign &a = design;
    const document::SkinDesign &b = other.design;
    return SamePicture(a, b) && SameRaster(a.textRaster, b.textRaster) &&
           a.caseIndex == b.caseIndex && a.paperIndex == b.paperIndex && a.hasTextTag == b.hasTextTag &&
           a.textTag == b.textTag && a.backgroundColour == b.backgroundColour &&
           a.hasPictureBytes == b.hasPictureBytes &&
           a.pictureBytes.constData() == b.pictureBytes.constData() &&
           a.outline.points.size() == b.outline.points.size() && textShown == other.textShown &&
           caseApplied == other.caseApplied && chosenCase == other.chosenCase &&
           chosenPaper == other.chosenPaper;
}

DesignChange::DesignChange(const QString &name, DesignSnapshot before, DesignSnapshot after, Restore restore,
                           int mergeId, int mergeKey, bool continues)
    : before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore)), mergeId_(mergeId),
      mergeKey_(mergeKey), continues_(continues)
{
    setText(name);
}

void DesignChange::undo()
{
    // done_ is cleared so that the next redo applies the after state again.
    restore_(before_);
    done_ = false;
}

void DesignChange::redo()
{
    // Pushed after the change was made: the first redo finds it done.
    if (!done_)
        restore_(after_);
    done_ = true;
}

bool DesignChange::mergeWith(const QUndoCommand *other)
{
    // QUndoStack calls mergeWith only for a pushed command whose id() equals this one, and never
    // for id -1. The cast assumes such ids belong only to DesignChange.
    const auto *next = static_cast<const DesignChange *>(other);
    // For example, two nudges with different keys stay as two steps.
    if (!next->continues_ || next->mergeKey_ != mergeKey_)
        return false;
    // before_ is kept and after_ advances, so one undo returns the design to where the first press
    // found it.
    after_ = next->after_;
    // A key held until the design is back where it started leaves no step.
    if (after_.SameAs(before_))
        setObsolete(true);
    return true;
}

} // namespace vormica::view
