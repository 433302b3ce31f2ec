#include "output/ExportCommand.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "render/SkinCompositor.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include <cstdio>

namespace vormica::output {

namespace {

// No string table holds these: they concern the command line and the
// installation, not a design.
constexpr char kNoCatalogue[] = "The case catalogue (vmdata.dat) could not be loaded.";
constexpr char kNoPaper[] = "The catalogue has no paper for this design.";
constexpr char kBadOutput[] = "The output file must end in .png or .pdf.";

void Report(QString *errors, const QString &subject, const QString &message)
{
    if (errors)
        *errors += subject + QStringLiteral(": ") + message + QLatin1Char('\n');
}

bool WritePng(const QImage &raster, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(raster) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace

QPageSize::PageSizeId PageSizeForLocale(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::AnyTerritory:
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Panama:
    case QLocale::PuertoRico:
    case QLocale::DominicanRepublic:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

QLocale PaperLocale()
{
    for (const char *name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return QLocale(value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
    }
    return QLocale::c();
}

bool WriteSkinPdf(const QImage &skinRaster, const QString &path, QPageSize::PageSizeId pageSize,
                  int dotsPerInch)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dotsPerInch);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(pageSize));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(base::LoadLocalizedString(base::str::kPrintDocName));
    printer.setCreator(QStringLiteral("Brevant Duzev"));

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    render::PrintRaster(painter, skinRaster, printer.width());
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error && QFileInfo(path).size() > 0;
}

ExportStatus ExportDesign(const QString &outputPath, const QString &designPath, QString *errors)
{
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf")) {
        Report(errors, outputPath, QString::fromLatin1(kBadOutput));
        return ExportStatus::BadOutput;
    }

    document::CVormicaDoc doc;
    const document::FileResult opened = doc.OnOpenDocument(designPath);
    if (opened != document::FileResult::Ok) {
        Report(errors, designPath, base::LoadLocalizedString(document::FileResultStringId(opened)));
        return ExportStatus::Failed;
    }

    catalogue::Catalogue catalogue;
    const QString cataloguePath = catalogue::FindCatalogueFile();
    if (cataloguePath.isEmpty() || !catalogue.Load(cataloguePath) || catalogue.CaseCount() == 0) {
        Report(errors, QString::fromLatin1(catalogue::kCatalogueFileName), QString::fromLatin1(kNoCatalogue));
        return ExportStatus::Failed;
    }

    // As the first paint after opening does: apply the stored case and paper,
    // then compose the skin around world (0, 0), where the initial scroll
    // set-up centres the window.
    document::ApplyCaseAndPaper(doc, catalogue, doc.caseIndex, doc.paperIndex);
    doc.caseApplyPending = 0;
    const bool textShown = doc.hasTextTag != 0;
    const QImage raster =
        document::ComposeSkinRaster(doc, catalogue, render::WorldPoint{0.0f, 0.0f}, textShown);
    if (raster.isNull()) {
        Report(errors, designPath, QString::fromLatin1(kNoPaper));
        return ExportStatus::Failed;
    }

    const bool written = suffix == QLatin1String("png")
                             ? WritePng(raster, outputPath)
                             : WriteSkinPdf(raster, outputPath, PageSizeForLocale(PaperLocale()));
    if (!written) {
        Report(errors, outputPath, base::LoadLocalizedString(base::str::kFailedToSaveDoc));
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

int RunExportCommand(int &argc, char **argv, const QString &outputPath, const QString &designPath)
{
    // The export never shows a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The messages and the one-byte strings of old designs follow the
    // user-interface language.
    base::SelectLanguage();
    QString errors;
    const ExportStatus status = ExportDesign(outputPath, designPath, &errors);
    if (!errors.isEmpty())
        std::fputs(errors.toLocal8Bit().constData(), stderr);
    return static_cast<int>(status);
}

} // namespace vormica::output
