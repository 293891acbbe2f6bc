// The design form feature: its panels, its window and its part of the project's lifecycle.
#include "designer/design_form_feature.h"

#include "designer/panels.h"
#include "platform/settings.h"
#include "project/project_model.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QTreeWidget>
#include <algorithm>

namespace designer {

namespace st = platform::settings;

DesignFormFeature::DesignFormFeature(QObject* parent) : frame::Feature(parent)
{}

DesignFormFeature::~DesignFormFeature()
{
    delete m_designForm.data();
}

void DesignFormFeature::install(frame::StudioFrame& frame)
{
    m_frame = &frame;
    m_palette = new PalettePanel;
    frame.setPanelContent("pnlControls", m_palette);
    m_inspector = new InspectorPanel;
    frame.setPanelContent("pnlInspector", m_inspector);
    connect(frame.claimCommand("EditedForm1"), &QAction::triggered, this, &DesignFormFeature::ShowEditedForm);
}

void DesignFormFeature::readSettings()
{
    QTreeWidget* props = m_inspector->properties();
    props->header()->resizeSection(0, st::general::Inspector1Splitter.read(props->header()->sectionSize(0)));
    QTreeWidget* events = m_inspector->events();
    events->header()->resizeSection(0,
                                    st::general::Inspector2Splitter.read(events->header()->sectionSize(0)));
}

void DesignFormFeature::writeSettings()
{
    st::general::Inspector1Splitter.write(m_inspector->properties()->header()->sectionSize(0));
    st::general::Inspector2Splitter.write(m_inspector->events()->header()->sectionSize(0));
}

void DesignFormFeature::prepareProject(const project::Project& incoming, bool fresh)
{
    m_incomingIsNew = fresh;
    if (!fresh) {
        m_incoming = DesignFormModel::fromFormStream(incoming.formStream);
        return;
    }
    m_incoming = DesignFormModel::newForm();
    // A new form opens over the code editor rather than at the top left of the screen, where it
    // would cover the menus and toolbars.
    const QPoint at = m_frame->newWindowPosition();
    m_incoming->root().setInteger("Left", std::max(0, at.x()));
    m_incoming->root().setInteger("Top", std::max(0, at.y()));
}

void DesignFormFeature::projectReplaced(project::Project&)
{
    if (!m_incoming)
        return;
    replaceDesignForm(std::move(m_incoming));
    m_designForm->show();
    if (m_incomingIsNew)
        m_palette->list()->setCurrentRow(0);
}

void DesignFormFeature::collectProject(project::Project& current)
{
    current.formStream = m_designForm ? m_designForm->model().formStream() : std::string();
}

void DesignFormFeature::replaceDesignForm(std::unique_ptr<DesignFormModel> model)
{
    if (m_designForm) {
        m_designForm->allowClose();
        delete m_designForm.data();
    }
    m_designForm = new DesignFormWindow(std::move(model), m_frame->prompter(), &m_frame->window());
    m_inspector->showForm(&m_designForm->model());
}

void DesignFormFeature::formChanged()
{
    if (!m_designForm)
        return;
    m_designForm->refresh();
    m_inspector->showForm(&m_designForm->model());
}

void DesignFormFeature::ShowEditedForm()
{
    if (!m_designForm)
        return;
    m_designForm->show();
    m_designForm->raise();
    m_designForm->activateWindow();
}

void DesignFormFeature::setWindowsHidden(bool hidden)
{
    if (m_designForm)
        m_designForm->setVisible(!hidden);
}

void DesignFormFeature::raiseWindows()
{
    if (m_designForm)
        m_designForm->raise();
}

void DesignFormFeature::updateCommandStates()
{
    m_frame->action("EditedForm1")->setEnabled(!m_frame->testRunActive());
}

void DesignFormFeature::themeChanged(const QColor& dockColor)
{
    m_palette->setThemeColor(dockColor);
    m_inspector->setThemeColor(dockColor);
}

QString DesignFormFeature::helpKeyword() const
{
    return m_inspector->hasFocusedRow() ? m_inspector->focusedRowName() : QString();
}

void DesignFormFeature::closing()
{
    if (m_designForm)
        m_designForm->allowClose();
    delete m_designForm.data();
}

} // namespace designer
