#pragma once

#include "render/WorldRect.h"

#include <QImage>
#include <QPolygonF>
#include <QSize>

#include <cstdint>

namespace vormica::catalogue {
class Catalogue;
}
namespace vormica::document {
struct SkinDesign;
}

namespace vormica::output {

// What a printed page is made from: the skin raster and, when the design is
// at hand, the design itself, so that the page is composed at the device's
// resolution instead of stretched from the raster. The design and the
// catalogue must outlive the source.
class SkinSource {
public:
    SkinSource() = default;
    // A raster alone: pages stretch it.
    SkinSource(QImage raster); // not explicit: a raster is a source as it is
    // The design's skin raster `raster`, composed around `centre` with the
    // text tag when `textShown`.
    SkinSource(QImage raster, document::SkinDesign &design, const catalogue::Catalogue &catalogue,
               render::WorldPoint centre, bool textShown);

    bool IsNull() const { return raster_.isNull(); }
    const QImage &Raster() const { return raster_; }
    // True when ComposeAt composes rather than stretches.
    bool Composes() const { return design_ != nullptr; }
    // The skin at `pixels`: composed from the design, or the raster stretched
    // smoothly. Null when it cannot be allocated.
    QImage ComposeAt(QSize pixels) const;
    // Bytes a composed page may take: what the design, with its skin raster,
    // leaves of render::kDesignMemoryBudget. Zero for a raster alone.
    int64_t MostComposedBytes() const;
    // The case outline in fractions of the skin's width and height from its
    // top-left, closed; empty for a raster alone.
    QPolygonF Outline() const;

private:
    QImage raster_;
    document::SkinDesign *design_ = nullptr;
    const catalogue::Catalogue *catalogue_ = nullptr;
    render::WorldPoint centre_;
    bool textShown_ = false;
};

} // namespace vormica::output
