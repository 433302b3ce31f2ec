/*
 * Carries out the two case-model commands without a window: adding a model of the user's own to
 * their catalogue file, and listing every case model with its index, name and size.
 * RunCaseModelCommand starts an offscreen Qt application, selects the language and calls
 * AddCaseModel or ListCaseModels. Each writes what it prints into one string and its messages into
 * another, which RunCaseModelCommand then sends to standard output and standard error. Every
 * refusal goes through Refuse, which appends its message and yields status 1. Adding checks the
 * measures before anything is saved, so a refused model leaves the user's file as it was.
 */
#include "output/CaseModelCommand.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/CaseModelGenerator.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "catalogue/MeasuresProblemText.h"
#include "catalogue/OutlineTracer.h"
#include "catalogue/UserCatalogue.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace vormica::output {

namespace {

constexpr char kNoCatalogue[] = "The case catalogue (vmdata.dat) could not be loaded.";

// The process exit statuses the header documents: 0 done, 1 refused.
enum Status { kDone = 0, kRefused = 1 };

// Appends the message and a new line to errors when there is one, and always returns kRefused, so
// a caller can refuse in one statement.
int Refuse(QString *errors, const QString &message)
{
    if (errors)
        *errors += message + QLatin1Char('\n');
    return kRefused;
}

QString Millimetres(double v)
{
    return catalogue::CaseModelGenerator::Number(v, 2);
}

// The real size of a shipped model, written beside its data in the catalogue.
QString ShippedSize(const catalogue::XmlDocument &doc, int caseIndex)
{
    // Takes the caseIndex-th product element of the catalogue document, so product elements are
    // expected in case order. Both attributes are used as written, and the result is empty when
    // there are no product elements or either attribute is empty.
    const std::optional<QDomNodeList> products = doc.ElementsByTagName(doc.Dom(), QStringLiteral("product"));
    if (!products)
        return {};
    const QDomNode product = products->item(caseIndex);
    const QString w = catalogue::XmlDocument::GetAttributeText(product, QStringLiteral("widthmm"));
    const QString h = catalogue::XmlDocument::GetAttributeText(product, QStringLiteral("heightmm"));
    return w.isEmpty() || h.isEmpty() ? QString() : QStringLiteral("%1 x %2 mm").arg(w, h);
}

// Maps a tracing error to its localized message, naming the file with native separators;
// Error::None is no problem and yields an empty string.
QString TraceProblem(catalogue::OutlineTracer::Error error, const QString &file)
{
    using E = catalogue::OutlineTracer::Error;
    const QString name = QDir::toNativeSeparators(file);
    switch (error) {
    case E::NotSvg:
        return base::LoadLocalizedString(base::str::kOutlineNotSvg).arg(name);
    case E::NoClosedShape:
        return base::LoadLocalizedString(base::str::kOutlineNoClosedShape).arg(name);
    case E::Degenerate:
        return base::LoadLocalizedString(base::str::kOutlineDegenerate).arg(name);
    case E::None:
        break;
    }
    return {};
}

} // namespace

int AddCaseModel(const base::CommandLine &commandLine, const QString &userModelsPath, QString *out,
                 QString *errors)
{
    // The shipped catalogue is loaded on its own, not merged with the user's, so its CaseCount
    // counts only shipped cases for the index printed at the end.
    catalogue::Catalogue shipped;
    if (!shipped.Load(catalogue::FindCatalogueFile()))
        return Refuse(errors, QString::fromLatin1(kNoCatalogue));
    catalogue::UserCatalogue user;
    // A file that does not read is the user's to mend: it is never written over.
    if (!user.Load(userModelsPath))
        return Refuse(errors, base::LoadLocalizedString(base::str::kOwnModelsRefused)
                                  .arg(QDir::toNativeSeparators(userModelsPath), user.errorReason));

    catalogue::CaseModelMeasures measures;
    measures.name = commandLine.caseModelName.trimmed();
    measures.widthMm = commandLine.caseWidthMm;
    measures.heightMm = commandLine.caseHeightMm;
    measures.cornerRadiusMm = commandLine.cornerRadiusMm;
    // With an outline drawing, the tracer is given the width from the command line. Its traced
    // points and height replace the typed height, and the corner radius becomes 0 because the
    // drawing's own corners are used.
    if (!commandLine.outlineFile.isEmpty()) {
        const catalogue::OutlineTracer::Result traced =
            catalogue::OutlineTracer::TraceSvgFile(commandLine.outlineFile, measures.widthMm);
        if (traced.error != catalogue::OutlineTracer::Error::None)
            return Refuse(errors, TraceProblem(traced.error, commandLine.outlineFile));
        // The drawing gives the height and the corners.
        measures.tracedOutlineMm = traced.pointsMm;
        measures.heightMm = traced.heightMm;
        measures.cornerRadiusMm = 0;
    }
    // The finished measures are checked before the user catalogue is touched, so invalid sizes
    // never reach the file; the message is prefixed by the name as typed.
    const catalogue::MeasuresProblem problem = catalogue::CaseModelGenerator::Check(measures);
    if (!problem.Ok())
        return Refuse(errors, commandLine.caseModelName + QStringLiteral(": ") +
                                  catalogue::MeasuresProblemText(problem));

    // Appending before saving the whole list means the new model always lands last among the
    // user's models.
    user.models.push_back(measures);
    if (!user.Save(userModelsPath))
        return Refuse(errors, base::LoadLocalizedString(base::str::kOwnModelsNotSaved)
                                  .arg(QDir::toNativeSeparators(userModelsPath), user.errorReason));
    // Prints the index the new model gets when user models follow the shipped cases, as
    // ListCaseModels numbers them: with 40 shipped cases and 3 user models after the push, 40 + 3
    // - 1 gives 42.
    if (out)
        *out += QString::number(shipped.CaseCount() + int(user.models.size()) - 1) + QLatin1Char('\n');
    return kDone;
}

int ListCaseModels(const QString &userModelsPath, QString *out, QString *errors)
{
    catalogue::Catalogue catalogue;
    QString problem;
    // Loads the shipped and user catalogues merged, and only a failure to load at all refuses. A
    // problem with the user's file comes back in problem and is reported below, while the listing
    // still runs and ends with status 0.
    if (!catalogue::LoadCatalogues(catalogue, catalogue::FindCatalogueFile(), userModelsPath, &problem))
        return Refuse(errors, QString::fromLatin1(kNoCatalogue));
    if (!problem.isEmpty())
        Refuse(errors, problem);
    catalogue::UserCatalogue user;
    // The user file is read again only when the merged catalogue has more cases than are shipped,
    // since only then are own models' sizes needed.
    if (catalogue.CaseCount() > catalogue.ShippedCaseCount())
        user.Load(userModelsPath);
    const int lcid = int(base::GetSelectedLcid());
    for (int i = 0; i < catalogue.CaseCount(); ++i) {
        QString name = catalogue.CaseName(i, lcid);
        // A name missing in the selected language falls back to the kFallbackLcid name.
        if (name.isEmpty())
            name = catalogue.CaseName(i, catalogue::kFallbackLcid);
        QString size;
        if (!catalogue.IsUserModel(i)) {
            size = ShippedSize(catalogue.Document(), i);
        } else if (const size_t own = size_t(i - catalogue.ShippedCaseCount()); own < user.models.size()) {
            // Own models follow the shipped cases, so i less the shipped count is the position in
            // user.models. When the file read here holds fewer models, the size stays empty and
            // the name stays as the merged catalogue gave it.
            size = QStringLiteral("%1 x %2 mm")
                       .arg(Millimetres(user.models[own].widthMm), Millimetres(user.models[own].heightMm));
            name = base::LoadLocalizedString(base::str::kOwnModelName).arg(name);
        }
        // One line per case, with index, name and size separated by tabs.
        if (out)
            *out += QStringLiteral("%1\t%2\t%3\n").arg(i).arg(name, size);
    }
    return kDone;
}

int RunCaseModelCommand(int &argc, char **argv, const base::CommandLine &commandLine)
{
    // Tracing a drawing paints off screen: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before SelectLanguage runs and before any tracing paints.
    QGuiApplication application(argc, argv);
    base::SelectLanguage();
    QString out;
    QString errors;
    const QString path = catalogue::UserCatalogue::DefaultPath();
    // Any action other than AddCaseModel lists the models.
    const int status = commandLine.action == base::CommandLine::Action::AddCaseModel
                           ? AddCaseModel(commandLine, path, &out, &errors)
                           : ListCaseModels(path, &out, &errors);
    // Standard output gets whatever was printed, and standard error gets the messages only when
    // there are some; both are converted to the local 8-bit encoding.
    std::fputs(out.toLocal8Bit().constData(), stdout);
    if (!errors.isEmpty())
        std::fputs(errors.toLocal8Bit().constData(), stderr);
    return status;
}

} // namespace vormica::output
