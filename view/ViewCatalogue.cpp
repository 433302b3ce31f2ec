/*
 * Owns the loaded catalogue and hands it out through catalogue_, which points into file_ only
 * after a successful load. Reload builds a new catalogue first and swaps it in only if it loads,
 * so a failed reload leaves the previous one in use.
 */
#include "view/ViewCatalogue.h"

#include "base/LanguageSelection.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"

namespace vormica::view {

ViewCatalogue::ViewCatalogue(const QString &cataloguePath, const QString &userModelsPath)
    : file_(std::make_unique<catalogue::Catalogue>()), cataloguePath_(cataloguePath),
      userModelsPath_(userModelsPath)
{
    // If loading fails, catalogue_ stays null, so Catalogue() and FallbackNotice show the failure.
    if (catalogue::LoadCatalogues(*file_, cataloguePath_, userModelsPath_, &userModelsProblem_))
        catalogue_ = file_.get();
}

ViewCatalogue::~ViewCatalogue()
{
    Release();
}

bool ViewCatalogue::Reload()
{
    auto reloaded = std::make_unique<catalogue::Catalogue>();
    userModelsProblem_.clear();
    if (!catalogue::LoadCatalogues(*reloaded, cataloguePath_, userModelsPath_, &userModelsProblem_))
        return false;
    // The pointer is cleared before the old catalogue is released, so it never points at a
    // released one.
    catalogue_ = nullptr;
    file_->Release();
    file_ = std::move(reloaded);
    catalogue_ = file_.get();
    return true;
}

QString ViewCatalogue::FallbackNotice(int caseIndex) const
{
    return catalogue_
               ? catalogue::OwnModelFallbackNotice(*catalogue_, caseIndex, int(base::GetSelectedLcid()))
               : QString();
}

void ViewCatalogue::Release()
{
    // This is also run by the destructor, which leaves catalogue_ null whether or not file_
    // exists.
    catalogue_ = nullptr;
    if (file_)
        file_->Release();
}

} // namespace vormica::view
