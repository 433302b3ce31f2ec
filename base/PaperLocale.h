#pragma once

#include <QLocale>

namespace vormica::base {

// The paper size people in a country buy: Letter in the Americas that use it
// (and where no country is known), A4 everywhere else.
enum class PaperKind { Letter, A4 };

PaperKind PaperKindForLocale(const QLocale &locale);

// The locale that settles the paper: LC_ALL, then LC_PAPER, then LANG, as
// the C library reads them; the C locale when none is set.
QLocale PaperLocale();

} // namespace vormica::base
