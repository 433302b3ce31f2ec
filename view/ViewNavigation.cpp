/*
 * Turns pointer, wheel and key input into calls on the Workspace. It keeps only two pieces of
 * state: whether Space is held, and the last pointer position while a pan runs. PanPress starts a
 * pan, each PanMove shifts the view by the movement since the previous call, and PanRelease ends
 * it.
 */
#include "view/ViewNavigation.h"

#include <QRect>

#include <algorithm>
#include <cstdint>

namespace vormica::view {

void ViewNavigation::ZoomStep(float delta, std::optional<QPointF> pointer)
{
    const render::PixelRect &window = workspace_.Mapping().pixelRect;
    if (pointer &&
        QRect(window.left, window.top, window.Width(), window.Height()).contains(pointer->toPoint()))
        workspace_.ZoomStepAt(delta, *pointer);
    else
        workspace_.ZoomStep(delta);
}

float ViewNavigation::WheelStep(int delta)
{
    // A wheel delta of 120 is positive and zooms in with -kZoomStep. A delta of 65416 reads as
    // -120 in 16 bits and zooms out.
    return static_cast<int16_t>(delta) > 0 ? -render::ViewMapping::kZoomStep : render::ViewMapping::kZoomStep;
}

bool ViewNavigation::IsWheelTurn(QPoint angleDelta, Qt::ScrollPhase phase)
{
    const bool sideways = angleDelta.y() == 0 && angleDelta.x() != 0;
    const bool phaseMarker = phase == Qt::ScrollBegin || phase == Qt::ScrollEnd;
    // A null delta counts as a turn unless it comes with ScrollBegin or ScrollEnd.
    return !sideways && !(phaseMarker && angleDelta.isNull());
}

ViewNavigation::BarSettings ViewNavigation::Bar(Qt::Orientation orientation) const
{
    const int single = workspace_.ScrollStep(orientation);
    // The page step is the larger of the single step and a tenth of kScrollRange.
    return {single, std::max(single, Workspace::kScrollRange / 10), workspace_.BarPosition(orientation)};
}

bool ViewNavigation::PanPress(Qt::MouseButton button, QPointF at)
{
    if (button != Qt::MiddleButton && !(button == Qt::LeftButton && spaceHeld_))
        return false;
    panFrom_ = at;
    return true;
}

bool ViewNavigation::PanMove(QPointF at)
{
    if (!panFrom_)
        return false;
    workspace_.PanBy(at - *panFrom_);
    // Storing the new position means the next move pans only by movement made after this one.
    panFrom_ = at;
    return true;
}

bool ViewNavigation::PanRelease(Qt::MouseButtons held)
{
    if (!panFrom_)
        return false;
    // Releasing one panning button while the other is still held keeps the pan going.
    if (!(held & (Qt::LeftButton | Qt::MiddleButton)))
        panFrom_.reset();
    return true;
}

Qt::CursorShape ViewNavigation::Pointer(Qt::CursorShape editing) const
{
    return panFrom_ ? Qt::ClosedHandCursor : spaceHeld_ ? Qt::OpenHandCursor : editing;
}

} // namespace vormica::view
