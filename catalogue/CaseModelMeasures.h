#pragma once

#include <QPointF>
#include <QString>

#include <vector>

namespace vormica::catalogue {

// A hole in the skin for a camera, a button or a sensor, in millimetres from
// the case's top-left corner, y down. A circle's diameter is `width`.
struct CutOut {
    enum class Shape { RoundedRect, Circle };
    Shape shape = Shape::Circle;
    double x = 0.0; // left of the cut-out's box
    double y = 0.0; // top of the cut-out's box
    double width = 0.0;
    double height = 0.0;
    double cornerRadius = 0.0; // rounded rectangles only

    double Diameter() const { return width; }
    double BoxHeight() const { return shape == Shape::Circle ? width : height; }
};

// What the user says of a case model of their own: its real size, the
// rounding of its corners and its holes. A traced outline (points in
// millimetres, y down, one closed ring) replaces the rounded rectangle.
struct CaseModelMeasures {
    QString name;
    double widthMm = 0.0;
    double heightMm = 0.0;
    double cornerRadiusMm = 0.0;
    std::vector<CutOut> cutOuts;
    std::vector<QPointF> tracedOutlineMm;
};

// Why a measures cannot become a model, and the field the reason belongs beside.
struct MeasuresProblem {
    enum class Field { None, Name, Width, Height, CornerRadius, CutOuts, Outline };
    Field field = Field::None;
    int cutOutIndex = -1; // the refused cut-out, for Field::CutOuts
    enum class Reason {
        None,
        NameEmpty,
        SizeNotANumber,
        SizeNotPositive,
        SizeTooLarge,
        NoPaperHolds,
        RadiusTooLarge,
        RadiusNegative,
        CutOutOutside,
        CutOutsOverlap,
        CutOutTooSmall,
        OutlineDegenerate,
        TooManyPoints,
    };
    Reason reason = Reason::None;

    bool Ok() const { return reason == Reason::None; }
};

} // namespace vormica::catalogue
