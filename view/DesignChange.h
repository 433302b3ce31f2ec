#pragma once

#include "document/SkinDesign.h"

#include <QUndoCommand>

#include <cstdint>
#include <functional>

namespace vormica::view {

// What one step of the undo history restores: the design and what the
// session shows of it. Copies share the pictures and their bytes (QImage and
// QByteArray share their data), so a step costs a few placements.
// A step copied while the picture showed a first look shares its whole
// decode (SkinDesign::fullPicture): restored, it shows the whole picture as
// soon as that is there, never the first look once the whole one was shown.
struct DesignSnapshot {
    document::SkinDesign design;
    bool textShown = false;
    bool caseApplied = false;
    int32_t chosenCase = 0;
    int32_t chosenPaper = 0;

    // The same design as far as saving and showing it goes.
    bool SameAs(const DesignSnapshot &other) const;
};

// One change of the design on the undo stack: the states before and after.
// The change is made before the step is pushed, so the first redo does
// nothing. A step that continues one with the same merge key (a key held
// down) joins it.
class DesignChange : public QUndoCommand {
public:
    using Restore = std::function<void(const DesignSnapshot &)>;
    static constexpr int kNudge = 1;

    DesignChange(const QString &name, DesignSnapshot before, DesignSnapshot after, Restore restore,
                 int mergeId = -1, int mergeKey = 0, bool continues = false);

    void undo() override;
    void redo() override;
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignSnapshot before_;
    DesignSnapshot after_;
    Restore restore_;
    int mergeId_;
    int mergeKey_;
    bool continues_;
    bool done_ = true;
};

} // namespace vormica::view
