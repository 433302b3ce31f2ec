/*
 * Picks the starting paper for a case model by matching each paper's US English name, in catalogue
 * order, against the pattern for the kind. "Letter" may stand anywhere as a whole word; "A4" only
 * at the start, so "A4 Borderless" matches but "Photo A4" does not. It falls back to index 0.
 */
#include "catalogue/DefaultPaper.h"

#include "base/LanguageTable.h"
#include "catalogue/Catalogue.h"

#include <QRegularExpression>

namespace vormica::catalogue {

int DefaultPaperIndex(const Catalogue &catalogue, int caseIndex, base::PaperKind kind)
{
    static const QRegularExpression letter(QStringLiteral("\\bLetter\\b"));
    static const QRegularExpression a4(QStringLiteral("^A4\\b"));
    const QRegularExpression &pattern = kind == base::PaperKind::Letter ? letter : a4;
    const int count = catalogue.PaperCount(caseIndex);
    for (int paper = 0; paper < count; ++paper) {
        if (pattern.match(catalogue.PaperName(caseIndex, paper, static_cast<int>(base::kEnglishUsLcid)))
                .hasMatch())
            return paper;
    }
    return 0;
}

} // namespace vormica::catalogue
