// What the designer's window tests share: a studio started in a throw-away home with its design
// form, the designer, its surface and the palette at hand, forms put in from text notation, and the
// mouse driven on the surface.
#pragma once

#include "components/form_view.h"
#include "designer/design_form_feature.h"
#include "designer/design_surface.h"
#include "designer/designer_menu.h"
#include "designer/form_designer.h"
#include "designer/palette_panel.h"
#include "shell/studio_fixture.h"
#include "vcl/form_file.h"
#include "vcl/form_stream.h"

#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QUndoStack>

namespace lmbtest {

struct DesignerStudio : Studio {
    using Studio::Studio;

    designer::DesignFormFeature& feature() const { return *main->designFormFeature(); }
    designer::FormDesigner& d() const { return feature().designer(); }
    designer::DesignSurface& surface() const { return *main->designForm()->surface(); }
    designer::PalettePanel& palette() const { return *feature().palette(); }
    designer::DesignerMenu& menu() const { return *feature().contextMenu(); }
    vcl::Component& form() const { return *d().form(); }
    vcl::Component& c(const char* name) const
    {
        vcl::Component* found = form().findComponent(name);
        if (!found)
            qFatal("no component %s", name);
        return *found;
    }
    std::string stream() const { return vcl::writeComponentStream(form()); }

    // Puts a form from text notation into the designer as a fresh history, not modified.
    void load(const std::string& text) const
    {
        d().replaceForm(vcl::readFormFileBytes(text), "load");
        d().undoStack()->clear();
        main->setModified(false);
    }
    // Chooses a palette entry by its text ("TLabel", "TNoteBook"); false when the list has none.
    bool choose(const QString& entry) const
    {
        QListWidget* list = palette().list();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == entry) {
                list->setCurrentRow(i);
                return true;
            }
        return false;
    }
    // A component's rectangle on the surface.
    QRect rectOf(const char* name) const { return d().rectInForm(c(name)); }

    void click(QPoint at, Qt::KeyboardModifiers mods = {}) const
    {
        QTest::mouseClick(&surface(), Qt::LeftButton, mods, at);
    }
    // A drag from `from` to `to` in steps, as a hand would make it.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) const
    {
        QTest::mousePress(&surface(), Qt::LeftButton, mods, from);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QMouseEvent move(QEvent::MouseMove, at, surface().mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             mods);
            QCoreApplication::sendEvent(&surface(), &move);
        }
        QTest::mouseRelease(&surface(), Qt::LeftButton, mods, to);
    }
    void key(int key, Qt::KeyboardModifiers mods = {}) const
    {
        QTest::keyClick(&surface(), Qt::Key(key), mods);
    }

    QStringList selectionNames() const
    {
        QStringList out;
        for (const vcl::Component* sel : d().selection())
            out << QString::fromStdString(sel->name());
        return out;
    }
    QRect bounds(const char* name) const { return designer::FormDesigner::modelBounds(c(name)); }
};

inline bool clipboardHasComponents()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(designer::kComponentsMimeType);
}

// A 400 x 300 form holding `body`.
inline std::string formWith(const std::string& body)
{
    return "object Form1: TForm\n  Left = 100\n  Top = 100\n  ClientWidth = 400\n  ClientHeight = 300\n" +
           body + "end\n";
}

} // namespace lmbtest
