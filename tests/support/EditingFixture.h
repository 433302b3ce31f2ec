#pragma once

// A real workspace view on a real document, shown off screen at a fixed size,
// with every dialog answered by a script. Mouse events go to the viewport as
// the window system would send them.

#include "app/CommandTable.h"
#include "base/CommandIds.h"
#include "base/StringIds.h"
#include "tests/support/ScriptedDialogs.h"
#include "document/CVormicaDoc.h"
#include "document/SaveChangesSeam.h"
#include "render/PlacedRaster.h"
#include "view/CVormicaView.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace editing_test {

using namespace vormica;
using view::CVormicaView;
using view::DragMode;
using view::SelectionKind;
namespace cmd = base::cmd;

inline const QString kCatalogue = QStringLiteral(VORMICA_TEST_DATA_DIR "/editing/two-cases.xml");

// The save-changes question answered without a window.
class ScriptedSaveChanges : public document::SaveChangesSeam {
public:
    Answer answer = Answer::No;
    int questions = 0;
    Answer AskSaveChanges(const QString &) override
    {
        ++questions;
        return answer;
    }
    bool SaveDocument(document::CVormicaDoc &) override { return false; }
};

inline render::Placement PlacementOf(float x, float y, float scaleX, float scaleY, float angle)
{
    render::Placement p;
    p.x = x;
    p.y = y;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    p.angle = angle;
    return p;
}

struct EditingFixture {
    QTemporaryDir dir;
    document::CVormicaDoc doc;
    dialogs::ScriptedDialogs dialogs;
    ScriptedSaveChanges saveChanges;
    std::unique_ptr<CVormicaView> view;

    explicit EditingFixture(const QString &catalogue = kCatalogue)
    {
        doc.SetSaveChangesSeam(&saveChanges);
        view = std::make_unique<CVormicaView>(catalogue);
        view::ViewServices services;
        services.dialogs = &dialogs;
        // The framework's New: ask, then empty the document.
        services.runNewDocument = [this] {
            if (doc.SaveModified())
                doc.OnNewDocument();
        };
        view->SetServices(services);
        // Each test runs New itself, with the answers it needs.
        view->FirstPaint().SetWizardStarted(true);
        view->SetDocument(&doc);
        view->resize(820, 620);
        view->show();
        // An 800 × 600 workspace centred on world (0, 0): whole world units
        // fall on whole pixels, so a pointer lands exactly where a test aims.
        view->resize(800 + view->width() - view->viewport()->width(),
                     600 + view->height() - view->viewport()->height());
        view->OnInitialUpdate();
        QApplication::processEvents();
    }

    QString Picture(int w, int h, QColor colour = QColor(200, 40, 40), const QString &name = QString())
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        // A diagonal stripe, so a turned or shifted picture composes differently.
        for (int i = 0; i < qMin(w, h); ++i)
            image.setPixel(i, i, qRgb(20, 20, 220));
        const QString path =
            dir.filePath(name.isEmpty() ? QStringLiteral("picture-%1x%2.png").arg(w).arg(h) : name);
        image.save(path, "PNG");
        return path;
    }

    static dialogs::WizardResult Wizard(const QString &picturePath, const QString &text = QString(),
                                        bool textShown = false, int caseIndex = 0, int paperIndex = 0)
    {
        dialogs::WizardResult result;
        result.caseIndex = caseIndex;
        result.paperIndex = paperIndex;
        result.picturePath = picturePath;
        result.textTagShown = textShown;
        result.text = text;
        result.textColour = 0x0000FF;
        return result;
    }

    // New through the wizard, then the paint that prepares the rasters.
    void NewDesign(const dialogs::WizardResult &result)
    {
        dialogs.wizardAnswers.push_back(result);
        Command(cmd::kNew);
        Paint();
    }

    // Puts a raster at a known place (as loading would) and prepares it.
    void Place(render::PlacedRaster &raster, float x, float y, float scaleX, float scaleY, float angle = 0.0f)
    {
        document::RestorePlacement(raster, PlacementOf(x, y, scaleX, scaleY, angle));
        Paint();
    }

    void Paint() { view->viewport()->repaint(); }

    // A command as the menu would send it, through the command table.
    void Command(int id) { app::RunCommand(id, {nullptr, view.get(), nullptr}); }
    app::CommandState State(int id) const
    {
        return app::StateOf(*app::FindCommand(id), {nullptr, view.get(), nullptr});
    }

    QPoint PixelOf(render::WorldPoint p) const
    {
        const render::PixelPoint px = view->Mapping().WorldToPixel(p);
        return {px.x, px.y};
    }
    QPoint PixelOf(float x, float y) const { return PixelOf(render::WorldPoint{x, y}); }

    void Press(QPoint pixel) { QTest::mousePress(view->viewport(), Qt::LeftButton, {}, pixel); }
    void DragTo(QPoint pixel) { QTest::mouseMove(view->viewport(), pixel); }
    void Release(QPoint pixel) { QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pixel); }
    void Click(QPoint pixel)
    {
        Press(pixel);
        Release(pixel);
    }
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        DragTo(to);
        Release(to);
    }
    // A pointer move with no button held.
    void Hover(QPoint pixel)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(view->viewport()->mapToGlobal(pixel)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    void Key(Qt::Key key) { QTest::keyClick(view.get(), key); }
};

} // namespace editing_test
