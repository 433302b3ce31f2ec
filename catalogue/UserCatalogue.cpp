/*
 * Keeps the user's own case models as a list of measures and stores them in an XML file shaped
 * like the shipped catalogue. Save generates a model from each measures and writes it as a product
 * element with names, papers, workspace transformations and an outline polygon. The cut-outs and
 * traced points it came from follow, and the written file is then loaded back as a check. Load
 * reads back only those measurement elements, the product's attributes and its first name, and
 * runs each model through CaseModelGenerator::Check. Load empties models first and refills it only
 * when every product passes; on any failure errorReason holds the message.
 */
#include "catalogue/UserCatalogue.h"

#include "base/WholeFile.h"
#include "catalogue/CaseModelGenerator.h"
#include "catalogue/XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace vormica::catalogue {

namespace {

const QString kProduct = QStringLiteral("product");
const QString kCutOut = QStringLiteral("cutout");
const QString kTraced = QStringLiteral("tracedpoint");

// Fixed-place number text from the generator, with 4 places unless asked otherwise.
QString Num(double v, int places = 4)
{
    return CaseModelGenerator::Number(v, places);
}

// Gives NaN when the attribute is missing or not a number, so such a value is never read as 0.
double Attribute(const QDomNode &node, const char *name)
{
    bool ok = false;
    const double v = XmlDocument::GetAttributeText(node, QLatin1String(name)).toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

void WriteNames(QXmlStreamWriter &xml, const std::vector<std::pair<qint32, QString>> &names)
{
    for (const auto &[lcid, text] : names) {
        xml.writeStartElement(QStringLiteral("name"));
        xml.writeAttribute(QStringLiteral("langcode"), QString::number(lcid));
        xml.writeCharacters(text);
        xml.writeEndElement();
    }
}

// A transformation with unit scale, no rotation and only a translation to `at`, written to one
// decimal place.
void WriteTransformation(QXmlStreamWriter &xml, const char *type, QPointF at)
{
    xml.writeStartElement(QStringLiteral("transformation"));
    xml.writeAttribute(QStringLiteral("type"), QLatin1String(type));
    xml.writeEmptyElement(QStringLiteral("scale"));
    xml.writeAttribute(QStringLiteral("xval"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("yval"), QStringLiteral("1"));
    xml.writeEmptyElement(QStringLiteral("rotate"));
    xml.writeAttribute(QStringLiteral("value"), QStringLiteral("0"));
    xml.writeEmptyElement(QStringLiteral("translate"));
    xml.writeAttribute(QStringLiteral("xval"), Num(at.x(), 1));
    xml.writeAttribute(QStringLiteral("yval"), Num(at.y(), 1));
    xml.writeEndElement();
}

void WriteModel(QXmlStreamWriter &xml, const CaseModelMeasures &measures, const GeneratedModel &model)
{
    xml.writeStartElement(kProduct);
    xml.writeAttribute(QStringLiteral("widthmm"), Num(measures.widthMm, 2));
    xml.writeAttribute(QStringLiteral("heightmm"), Num(measures.heightMm, 2));
    xml.writeAttribute(QStringLiteral("cornerradiusmm"), Num(measures.cornerRadiusMm, 2));
    // One name, in every language, so each list finds it.
    std::vector<std::pair<qint32, QString>> names;
    // The same trimmed name is written for every language code the generator lists, so a FindName
    // with any of those codes finds it.
    for (qint32 lcid : CaseModelGenerator::Languages())
        names.emplace_back(lcid, measures.name.trimmed());
    WriteNames(xml, names);

    xml.writeStartElement(QStringLiteral("paperlist"));
    for (const GeneratedPaper &paper : model.papers) {
        xml.writeStartElement(QStringLiteral("paper"));
        xml.writeAttribute(QStringLiteral("width"), QString::number(paper.width));
        xml.writeAttribute(QStringLiteral("length"), QString::number(paper.length));
        xml.writeAttribute(QStringLiteral("printwidthmm"), Num(paper.stock->printWidthMm, 1));
        WriteNames(xml, paper.stock->names);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("workspace"));
    // The order matters: the outline entry comes first, then picture, then text, matching the
    // indices the catalogue reader uses.
    WriteTransformation(xml, "outline", {0, 0});
    WriteTransformation(xml, "picture", model.picture);
    WriteTransformation(xml, "text", model.text);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("polygonlist"));
    xml.writeStartElement(QStringLiteral("polygon"));
    // Written as "true", the only text ParseMask sets.
    xml.writeAttribute(QStringLiteral("mask"), QStringLiteral("true"));
    for (const render::OutlinePoint &p : model.points) {
        xml.writeEmptyElement(QStringLiteral("coord"));
        xml.writeAttribute(QStringLiteral("x"), Num(p.u));
        xml.writeAttribute(QStringLiteral("y"), Num(p.v));
    }
    xml.writeEndElement();
    xml.writeEndElement();

    // The measurements the model was made from, for the editor.
    for (const CutOut &c : measures.cutOuts) {
        xml.writeEmptyElement(kCutOut);
        xml.writeAttribute(QStringLiteral("shape"), c.shape == CutOut::Shape::Circle
                                                        ? QStringLiteral("circle")
                                                        : QStringLiteral("roundedrect"));
        xml.writeAttribute(QStringLiteral("x"), Num(c.x, 3));
        xml.writeAttribute(QStringLiteral("y"), Num(c.y, 3));
        xml.writeAttribute(QStringLiteral("width"), Num(c.width, 3));
        xml.writeAttribute(QStringLiteral("height"), Num(c.BoxHeight(), 3));
        xml.writeAttribute(QStringLiteral("radius"), Num(c.cornerRadius, 3));
    }
    for (const QPointF &p : measures.tracedOutlineMm) {
        xml.writeEmptyElement(kTraced);
        xml.writeAttribute(QStringLiteral("x"), Num(p.x(), 3));
        xml.writeAttribute(QStringLiteral("y"), Num(p.y(), 3));
    }
    xml.writeEndElement();
}

// The product's own first name: those of its papers follow its paper list.
QString ModelName(const XmlDocument &doc, const QDomNode &product)
{
    // Only direct children are scanned, so names inside papers are never taken; a product with no
    // name element gives empty text.
    for (QDomNode child = product.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == u"name")
            return XmlDocument::GetElementText(child);
    }
    Q_UNUSED(doc);
    return {};
}

// Children only: a hostile file could nest like-named elements to multiply them.
std::vector<QDomElement> ChildElements(const QDomNode &parent, const QString &tag, int limit, bool &tooMany)
{
    std::vector<QDomElement> out;
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == tag) {
            if (int(out.size()) >= limit) {
                tooMany = true;
                return out;
            }
            out.push_back(child.toElement());
        }
    }
    return out;
}

} // namespace

// The file lies in subfolder kFolderName of the user's generic writable data location.
QString UserCatalogue::DefaultPath()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(home).filePath(
        QStringLiteral("%1/%2").arg(QLatin1String(kFolderName), QLatin1String(kFileName)));
}

bool UserCatalogue::Load(const QString &path)
{
    models.clear();
    errorReason.clear();
    // A missing file loads as an empty list and succeeds.
    if (!QFileInfo::exists(path))
        return true;
    XmlDocument doc;
    if (!doc.Create() || !doc.Load(path)) {
        // The parse error is prefixed with its line number when the document reports one.
        errorReason = doc.errorLine > 0
                          ? QStringLiteral("line %1: %2").arg(doc.errorLine).arg(doc.errorReason)
                          : doc.errorReason;
        return false;
    }
    const QDomElement root = doc.FindFirstElement(QStringLiteral("brevantskins"));
    if (root.isNull()) {
        errorReason = QStringLiteral("The file has no \"brevantskins\" element.");
        return false;
    }
    bool tooMany = false;
    // Only direct children of the root count as products, and one more than kMaxModels refuses the
    // whole file.
    const std::vector<QDomElement> products = ChildElements(root, kProduct, kMaxModels, tooMany);
    if (tooMany) {
        errorReason = QStringLiteral("The file holds more than %1 case models.").arg(kMaxModels);
        return false;
    }
    std::vector<CaseModelMeasures> read;
    for (size_t i = 0; i < products.size(); ++i) {
        const QDomElement &product = products[i];
        CaseModelMeasures measures;
        measures.name = ModelName(doc, product);
        measures.widthMm = Attribute(product, "widthmm");
        measures.heightMm = Attribute(product, "heightmm");
        measures.cornerRadiusMm = Attribute(product, "cornerradiusmm");
        // Any shape text other than "circle", including none, is read as a rounded rectangle.
        for (const QDomElement &e : ChildElements(product, kCutOut, kMaxCutOuts, tooMany)) {
            CutOut c;
            c.shape = XmlDocument::GetAttributeText(e, QStringLiteral("shape")) == u"circle"
                          ? CutOut::Shape::Circle
                          : CutOut::Shape::RoundedRect;
            c.x = Attribute(e, "x");
            c.y = Attribute(e, "y");
            c.width = Attribute(e, "width");
            c.height = Attribute(e, "height");
            c.cornerRadius = Attribute(e, "radius");
            measures.cutOuts.push_back(c);
        }
        for (const QDomElement &e : ChildElements(product, kTraced, kMaxTracedPoints, tooMany))
            measures.tracedOutlineMm.emplace_back(Attribute(e, "x"), Attribute(e, "y"));
        // The same flag serves both child scans; the product scan above left it false, so either
        // scan going over its limit refuses the file.
        if (tooMany) {
            errorReason = QStringLiteral("Case model %1 has too many cut-outs or outline points.").arg(i + 1);
            return false;
        }
        // The first model that fails refuses the whole file, named by its 1-based position and at
        // most 80 characters of its name.
        if (!CaseModelGenerator::Check(measures).Ok()) {
            errorReason = QStringLiteral("Case model %1 (\"%2\") has measurements that do not make a case.")
                              .arg(i + 1)
                              .arg(measures.name.left(80));
            return false;
        }
        read.push_back(std::move(measures));
    }
    // Models are assigned only after every product passes, so a failed load leaves models empty,
    // as cleared at the start.
    models = std::move(read);
    return true;
}

// Builds the whole file in memory. A measures the generator cannot turn into a model gives an
// empty array, and so does a writer error, so callers treat empty as failure.
QByteArray UserCatalogue::ToXml(const std::vector<CaseModelMeasures> &measuresList)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral(" Case models of your own for Brevant Duzev, written by the program. "));
    xml.writeStartElement(QStringLiteral("brevantskins"));
    for (const CaseModelMeasures &measures : measuresList) {
        const std::optional<GeneratedModel> model = CaseModelGenerator::Generate(measures);
        if (!model)
            return {};
        WriteModel(xml, measures, *model);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return xml.hasError() ? QByteArray() : bytes;
}

bool UserCatalogue::Save(const QString &path)
{
    errorReason.clear();
    // The same count limit Load applies, so a file written here never holds more products than
    // Load accepts.
    if (int(models.size()) > kMaxModels) {
        errorReason = QStringLiteral("No more than %1 case models can be kept.").arg(kMaxModels);
        return false;
    }
    const QByteArray bytes = ToXml(models);
    if (bytes.isEmpty()) {
        errorReason = QStringLiteral("A case model has measurements that do not make a case.");
        return false;
    }
    if (bytes.size() > XmlDocument::kMaxFileBytes) {
        errorReason = QStringLiteral("The case models would not fit in one catalogue file.");
        return false;
    }
    // Creates the folder chain first; the result of WriteWholeFile is the only check of the write
    // itself.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !base::WriteWholeFile(path, bytes)) {
        errorReason = QStringLiteral("The file could not be written.");
        return false;
    }
    // A separate UserCatalogue reads the file back, so this object's models are left untouched. A
    // load failure or a different count reports an error, although the file has already been
    // written.
    UserCatalogue check;
    if (!check.Load(path) || check.models.size() != models.size()) {
        errorReason = QStringLiteral("The written file does not read back.");
        return false;
    }
    return true;
}

} // namespace vormica::catalogue
