#pragma once

#include <QString>

#include <memory>

namespace vormica::catalogue {
class Catalogue;
}

namespace vormica::view {

// The catalogue the workspace works with: the shipped case models from
// `cataloguePath` and the user's own from `userModelsPath` after them.
class ViewCatalogue {
public:
    ViewCatalogue(const QString &cataloguePath, const QString &userModelsPath);
    ~ViewCatalogue();

    // Null when the catalogue could not be loaded.
    const catalogue::Catalogue *Catalogue() const { return catalogue_; }
    const QString &UserModelsPath() const { return userModelsPath_; }
    // Why the user's own models were refused (naming their file); empty when
    // they loaded or there are none.
    const QString &UserModelsProblem() const { return userModelsProblem_; }
    // Reads both again after the user's models changed; false, the catalogue
    // as it was, when the shipped one no longer loads.
    bool Reload();
    // The note for an opened design of case `caseIndex` whose own model is
    // gone and another stands in (catalogue::OwnModelFallbackNotice); empty
    // otherwise.
    QString FallbackNotice(int caseIndex) const;
    void Release();

private:
    std::unique_ptr<catalogue::Catalogue> file_;
    const catalogue::Catalogue *catalogue_ = nullptr; // set only when the catalogue loaded
    QString cataloguePath_;
    QString userModelsPath_;
    QString userModelsProblem_;
};

} // namespace vormica::view
