#pragma once

#include "view/Workspace.h"

#include <QPointF>

#include <optional>

namespace vormica::view {

// Finding one's way around the workspace, apart from the window: zoom steps
// about the pointer, the wheel, the scroll bars' settings, and panning with
// the middle button or with the left one while Space is held. The window
// hands it the pointer and the keys and shows what it reports.
class ViewNavigation {
public:
    // A scroll bar's settings for what the workspace shows.
    struct BarSettings {
        int singleStep = 1;
        int pageStep = 1;
        int value = 0;
    };

    explicit ViewNavigation(Workspace &workspace) : workspace_(workspace) {}

    // One zoom step (negative zooms in) keeping the point under `pointer`
    // still; about the window's centre when the pointer is outside the window.
    void ZoomStep(float delta, std::optional<QPointF> pointer);
    // The zoom step of a wheel turn: in when the delta, read as a signed
    // 16-bit value, is positive, out otherwise (zero included).
    static float WheelStep(int delta);
    // A purely sideways wheel and the empty begin/end events of touchpads
    // are not wheel turns.
    static bool IsWheelTurn(QPoint angleDelta, Qt::ScrollPhase phase);
    // The bars show where the view is and step a tenth of it.
    BarSettings Bar(Qt::Orientation orientation) const;

    // A press that starts a pan: the middle button, or the left one with
    // Space held. False leaves the press to the editing.
    bool PanPress(Qt::MouseButton button, QPointF at);
    // While panning the view follows the pointer; false when not panning.
    bool PanMove(QPointF at);
    // True when the release belonged to a pan; the pan ends once neither
    // the left nor the middle button is held (`held`).
    bool PanRelease(Qt::MouseButtons held);
    bool Panning() const { return panFrom_.has_value(); }
    // Space held turns the left button into a panning one.
    void SetSpaceHeld(bool held) { spaceHeld_ = held; }
    bool SpaceHeld() const { return spaceHeld_; }
    // The pointer to show: a closed hand while panning, an open one while
    // Space is held, otherwise `editing` (what a press would do there).
    Qt::CursorShape Pointer(Qt::CursorShape editing) const;

private:
    Workspace &workspace_;
    bool spaceHeld_ = false;
    std::optional<QPointF> panFrom_;
};

} // namespace vormica::view
