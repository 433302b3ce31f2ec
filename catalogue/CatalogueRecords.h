#pragma once

// The records of the catalogue file, each owning the lists it contains. They
// form one tree read depth first, so they live together in this header.

#include "catalogue/XmlList.h"

#include <QString>

#include <cstdint>

namespace vormica::catalogue {

// Attribute conversions, independent of the user's locale.
// A number: leading white space, then the longest decimal prefix ("." only,
// optional sign and exponent); no prefix, or a value a float cannot hold, gives 0.
float ParseNumber(const QString &text);
// A decimal integer: leading white space, optional sign, digits; no digits give
// 0, values beyond 32 bits saturate.
qint32 ParseLangcode(const QString &text);
// Only the exact text "true" is set.
qint32 ParseMask(const QString &text);

struct LocalizedName {
    static constexpr const char *kTag = "name";
    qint32 langcode = 0; // Windows LCID, e.g. 1033
    QString text;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using NameList = XmlList<LocalizedName>;

struct ScaleValue {
    static constexpr const char *kTag = "scale";
    float xval = 0.0f;
    float yval = 0.0f;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using ScaleList = XmlList<ScaleValue>;

struct RotateValue {
    static constexpr const char *kTag = "rotate";
    float value = 0.0f; // degrees
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using RotateList = XmlList<RotateValue>;

struct TranslateValue {
    static constexpr const char *kTag = "translate";
    float xval = 0.0f;
    float yval = 0.0f;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using TranslateList = XmlList<TranslateValue>;

struct Transformation {
    static constexpr const char *kTag = "transformation";
    QString type;
    ScaleList scales;
    RotateList rotates;
    TranslateList translates;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using TransformationList = XmlList<Transformation>;

struct PaperSize {
    static constexpr const char *kTag = "paper";
    float width = 0.0f;  // skin raster width in pixels
    float length = 0.0f; // skin raster height in pixels
    NameList names;
    TransformationList transformations; // stored, not interpreted
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};

struct PaperList {
    static constexpr const char *kTag = "paperlist";
    XmlList<PaperSize> papers;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using PaperListList = XmlList<PaperList>;

// Entry 0 places the outline box, 1 is the picture's default, 2 the text tag's.
struct Workspace {
    static constexpr const char *kTag = "workspace";
    TransformationList transformations;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using WorkspaceList = XmlList<Workspace>;

// A point of the outline in fractions of the outline box, y from the top.
struct Coord {
    static constexpr const char *kTag = "coord";
    float x = 0.0f;
    float y = 0.0f;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using CoordList = XmlList<Coord>;

struct Polygon {
    static constexpr const char *kTag = "polygon";
    qint32 mask = 0; // stored, not interpreted
    CoordList coords;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};

struct PolygonList {
    static constexpr const char *kTag = "polygonlist";
    XmlList<Polygon> polygons;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using PolygonListList = XmlList<PolygonList>;

struct CaseModel {
    static constexpr const char *kTag = "product";
    // Every "name" below the product, its papers' names included: the model's
    // own names come first in a well-formed catalogue.
    NameList names;
    PaperListList paperLists;
    WorkspaceList workspaces;
    PolygonListList polygonLists;
    void Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget);
};
using CaseList = XmlList<CaseModel>;

// The first name whose langcode matches, or empty text; no other language stands in.
QString FindName(const NameList &names, qint32 langcode);

} // namespace vormica::catalogue
