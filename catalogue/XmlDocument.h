#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QString>

#include <optional>

namespace vormica::catalogue {

// Thin wrapper over QDomDocument for the catalogue reader: load one file,
// list elements by exact tag name, read attributes and element text. Nothing
// thrown or reported by Qt leaves it; every failure is false, null or empty.
//
// Qt's XML parser is not safe on hostile input (entity expansion, deep
// nesting, oversized files) and slow (about 50,000 elements a second), so Load
// checks the bytes, by a raw scan and a streaming pass, before any tree is
// built and refuses:
//  - a file larger than kMaxFileBytes, or one that is not a regular file;
//  - any document type declaration, so no entity can be declared or fetched;
//  - nesting deeper than kMaxDepth elements;
//  - more than kMaxElements elements or kMaxAttributes attributes (Qt's tree
//    costs a few kilobytes for each), or more than kMaxAttributesPerElement
//    attributes on one element (Qt reads those in quadratic time);
//  - a sum of all elements' depths above kMaxTotalDepth: every tag list walks
//    the whole subtree of its parent, so deep and wide files make lists slow;
//  - text in UTF-8 (declared or by default) that is not valid UTF-8.
// The catalogue needs 7 levels and a few hundred elements per case model (the
// shipped one about 1,200 in all); the caps leave room for about a hundred models
// while keeping a hostile file's cost to a fraction of a second and some tens
// of megabytes.
class XmlDocument {
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxElements = 20000;
    static constexpr int kMaxAttributes = 2 * kMaxElements;
    static constexpr int kMaxAttributesPerElement = 64;
    static constexpr qint64 kMaxTotalDepth = 8 * qint64(kMaxElements);

    XmlDocument() = default;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Makes an empty document ready to load and clears the error record.
    bool Create();
    // True when the file was read and parsed without error. On failure the
    // error record says where and why; a path without a folder is relative to
    // the current directory.
    bool Load(const QString &path);

    // The first element with this exact tag in document order, or a null element.
    QDomElement FindFirstElement(const QString &tag) const;
    // Every element below `parent` (the document or an element) whose tag is
    // exactly `tag`, at any depth, in document order (an element before its
    // descendants). No value when `parent` is neither the document nor an element.
    std::optional<QDomNodeList> ElementsByTagName(const QDomNode &parent, const QString &tag) const;
    static int ListLength(const QDomNodeList &list);
    // The attribute's text; empty when absent or when `node` is not an element.
    static QString GetAttributeText(const QDomNode &node, const QString &name);
    // The concatenated text of the node and all its descendants, with the
    // white space around it removed (names are shown as written); empty on failure.
    static QString GetElementText(const QDomNode &node);
    // Empties the tree down to the XML declaration alone.
    bool Reset();

    const QDomDocument &Dom() const { return dom; }
    bool IsCreated() const { return created; }

    // Parse-error record of the last Load; a diagnostic, never shown to users.
    int parseOk = 0;
    int errorLine = 0;
    QString errorSource; // the text of the offending line, shortened if very long
    QString errorReason;

private:
    void ClearErrorRecord();
    void SetError(int line, const QString &source, const QString &reason);

    QDomDocument dom;
    bool created = false;
};

} // namespace vormica::catalogue
