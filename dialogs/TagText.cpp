/*
 * Cuts text to kMaxLength UTF-16 units, one fewer when the cut would leave a lone high surrogate.
 */
#include "dialogs/TagText.h"

#include "render/TextTag.h"

namespace vormica::dialogs {

QString CutTagText(const QString &text)
{
    constexpr qsizetype kMax = render::TextTag::kMaxLength;
    if (text.size() <= kMax)
        return text;
    qsizetype keep = kMax;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

} // namespace vormica::dialogs
