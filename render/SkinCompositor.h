#pragma once

#include "render/OutlineShape.h"
#include "render/PlacedRaster.h"
#include "render/SampleCache.h"
#include "render/TextTag.h"
#include "render/ViewMapping.h"
#include "render/WorldRect.h"

#include <QImage>
#include <QRect>

#include <cstdint>

class QPainter;

namespace vormica::render {

// Scratch memory a caller may keep between compositions (the view keeps one):
// ComposeSkin then reuses it while the window keeps its size. Reusing it
// changes no result. Without one, ComposeSkin makes and releases its own.
class ComposeScratch {
public:
    QImage mask; // the outline's class of every window pixel
    // The picture's samples from the compositions before, reused while the
    // picture, its angle and the zoom stay as they are.
    SampleCache samples;
    // Threads the picture's sampling is shared among (0: one per core); the
    // result is the same for any count.
    int threads = 0;
    // A frame of a drag: the picture may be sampled from a coarser reduced
    // copy and placed to the nearest whole pixel of its box (PictureSampler's
    // quick sampling), so that turning it stays cheap and moving it reuses
    // its samples. The composition when the drag ends is made without.
    bool quick = false;
    void Release()
    {
        mask = QImage();
        samples.Release();
    }
};

// Composes the skin as `mapping` shows it into `target`, which the caller has
// filled with the background colour. W × H come from the mapping's pixel
// rectangle; `target` must have that size (nothing is drawn otherwise) and is
// left in Format_RGB32. Inside the outline: the target's own pixels (colour
// picture, text); on the edges, black when `drawOutline`; outside: the grey
// picture on white with the text, or white when `insideOnly`.
// The picture and the text tag raster must have been prepared (PrepareForDrawing).
// The target may be of any size and show the workspace at any scale (the
// window, the full-size skin raster, a printed page): the picture is sampled
// from its decoded pixels for each composition. The edges are `edgePixels`
// wide (a printed page keeps the skin raster's edge at its physical width).
void ComposeSkin(QImage &target, const ViewMapping &mapping, const PlacedRaster &picture,
                 const PlacedRaster &textRaster, const OutlineShape &outline, bool insideOnly, bool textShown,
                 const TextTag &textTag, bool drawOutline, ComposeScratch *scratch = nullptr,
                 float edgePixels = 2.0f);

// The composition's steps as whole layers: a grey layer filled white,
// DrawPicture, DrawOutlineMask, DrawTextTag on both, then the keyed copies.
// ComposeSkin gives the same pixels in one pass without the layers.
// Draws the picture onto `target` and its grey onto `greyLayer` (both W × H),
// over the part of the picture in view, as PictureSampler samples it.
void DrawPicture(QImage &target, QImage &greyLayer, const ViewMapping &mapping, const PlacedRaster &picture);
// Fills `keyLayer` with `outsideColour`, draws the outline's edges with a
// 2-pixel pen (black if `drawOutline`, else `insideKey`) and fills its inside
// with `insideKey`, all pressed into the visible area.
void DrawOutlineMask(QImage &keyLayer, const ViewMapping &mapping, uint32_t outsideColour, uint32_t insideKey,
                     bool drawOutline, const OutlineShape &outline);
// Draws the text tag's text centred on the text tag raster's place, turned by
// `alphaRadians`, its height taken from the placement.
void DrawTextTag(QImage &target, const TextTag &textTag, const ViewMapping &mapping,
                 const PlacedRaster &textRaster, float alphaRadians);
void DrawTextTag(QPainter &painter, const TextTag &textTag, const ViewMapping &mapping,
                 const PlacedRaster &textRaster, float alphaRadians);

// The selection overlay in window pixels: the frame, the line from the centre
// to the rotation handle, and the handles as (2 × handleHalfSize)-pixel squares
// (black 1-pixel pen, white fill). With `cornerHandlesOnly` the four edge-middle
// handles are left out. Handles too near the window's edge are not drawn. The
// painter's state is restored afterwards.
void DrawSelectionFrame(QPainter &painter, const ViewMapping &mapping, const WorldRect &bounds,
                        float handleHalfSize, WorldPoint rotationHandle, bool cornerHandlesOnly);

// The page rectangle a skin raster is printed onto: top-left (0, 87), the full
// printable width, rounded(width × 0.566176) high, in device pixels.
QRect PrintPageRect(int printableWidth);
// Stretches the whole raster, smoothly, onto `onPage` (device pixels).
void PrintRaster(QPainter &painter, const QImage &skinRaster, const QRect &onPage);

} // namespace vormica::render
