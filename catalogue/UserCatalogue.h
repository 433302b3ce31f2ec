#pragma once

#include "catalogue/CaseModelMeasures.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vormica::catalogue {

// The user's own case models: a catalogue file of the shipped format under
// the user's data folder, which also keeps each model's measurements (the
// reader of the shipped format passes over them) so the editor can change a
// model and the program can work its outline and papers out again.
class UserCatalogue {
public:
    static constexpr char kFolderName[] = "brevant-duzev";
    static constexpr char kFileName[] = "case-models.xml";
    // More models than anyone measures by hand; the reading caps hold far more.
    static constexpr int kMaxModels = 100;
    static constexpr int kMaxCutOuts = 20;
    static constexpr int kMaxTracedPoints = 200;

    // <XDG data home>/brevant-duzev/case-models.xml.
    static QString DefaultPath();

    // Reads the models of a catalogue file through the hardened reader. A
    // missing file is an empty catalogue; a file that cannot be read, is not a
    // catalogue or holds a model that does not check out is refused, with the
    // reason in `errorReason`, and the models stay empty.
    bool Load(const QString &path);
    // Writes every model (which must all check out) atomically and reads the
    // file back; on failure the old file stays and `errorReason` says why.
    bool Save(const QString &path);

    // The catalogue text of these models, in the order given; empty when one
    // of them does not check out.
    static QByteArray ToXml(const std::vector<CaseModelMeasures> &models);

    std::vector<CaseModelMeasures> models;
    QString errorReason;
};

} // namespace vormica::catalogue
