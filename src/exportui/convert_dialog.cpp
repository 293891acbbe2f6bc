// The extraction dialog; see convert_dialog.h.
#include "exportui/convert_dialog.h"

#include "export/single_executable.h"
#include "exportui/compress_window.h"
#include "exportui/export_ui.h"
#include "frame/hints.h"
#include "platform/path_macros.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace exportui {

// Source and target each get a label above a field with a browse button beside it, and Extract is
// the default button. m_controls gathers every input so that extract can disable and enable them
// all together.
TFormConvertFromExe::TFormConvertFromExe(ExportUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("FormConvertFromExe");
    setWindowTitle("EXE2LMB");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_source = new QLineEdit(this);
    m_source->setObjectName("SourceEdit");
    m_target = new QLineEdit(this);
    m_target->setObjectName("TargetEdit");
    auto* sourceLabel = new QLabel("&Source (Stand-alone executable file)", this);
    sourceLabel->setObjectName("Label1");
    sourceLabel->setBuddy(m_source);
    auto* targetLabel = new QLabel("&Target (Lmb file)", this);
    targetLabel->setObjectName("Label2");
    targetLabel->setBuddy(m_target);
    auto* sourceBrowse = new QToolButton(this);
    sourceBrowse->setObjectName("SourceBtn");
    sourceBrowse->setText("...");
    frame::setAccessibleTexts(sourceBrowse, "Choose the stand-alone executable");
    auto* targetBrowse = new QToolButton(this);
    targetBrowse->setObjectName("TargetBtn");
    targetBrowse->setText("...");
    frame::setAccessibleTexts(targetBrowse, "Choose the project file to write");
    for (QToolButton* b : {sourceBrowse, targetBrowse})
        b->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(sourceLabel, 0, 0, 1, 2);
    grid->addWidget(m_source, 1, 0);
    grid->addWidget(sourceBrowse, 1, 1);
    grid->addWidget(targetLabel, 2, 0, 1, 2);
    grid->addWidget(m_target, 3, 0);
    grid->addWidget(targetBrowse, 3, 1);
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* extractButton = buttons->addButton("&Extract", QDialogButtonBox::AcceptRole);
    extractButton->setObjectName("ExtractBtn");
    extractButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    extractButton->setDefault(true);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    layout->addWidget(buttons);
    setMinimumWidth(460);
    m_controls = {m_source, m_target, sourceBrowse, targetBrowse, extractButton, cancel};

    connect(sourceBrowse, &QToolButton::clicked, this, &TFormConvertFromExe::browseSource);
    connect(targetBrowse, &QToolButton::clicked, this, &TFormConvertFromExe::browseTarget);
    connect(extractButton, &QPushButton::clicked, this, &TFormConvertFromExe::extract);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormConvertFromExe::browseSource()
{
    const QString path =
        m_ui.openFileName({windowTitle(), qtFilter("*.exe|*.exe|All files|*"), "exe", false, {}});
    if (path.isEmpty())
        return;
    m_source->setText(path);
    const QFileInfo info(path);
    // Choosing a source proposes a target beside it, overwriting any target already typed.
    // /games/demo.exe gives /games/demo.lmb; completeBaseName drops only the last suffix, so
    // demo.v2.exe gives demo.v2.lmb.
    m_target->setText(info.dir().filePath(info.completeBaseName() + ".lmb"));
}

void TFormConvertFromExe::browseTarget()
{
    const QString path =
        m_ui.saveFileName({windowTitle(), qtFilter("Lumeni Zarerud (*.lmb)|*.lmb"), "lmb", true, {}});
    if (!path.isEmpty())
        m_target->setText(path);
}

void TFormConvertFromExe::extract()
{
    const QString source = m_source->text();
    const QString target = m_target->text();
    // When the source is not an existing file, or no target is given, nothing happens and the
    // dialog stays open without a message.
    if (!QFileInfo(source).isFile() || target.isEmpty())
        return;
    for (QWidget* w : m_controls)
        w->setEnabled(false);
    // A zero timer queues the callback, so it runs inside runAndWait's event loop. At that point
    // the tool is running and the controls are disabled.
    if (running)
        QTimer::singleShot(0, this, [this] { running(); });
    // The tool is found by expanding the %SRCDIR% macro. The source and target are passed as its
    // two arguments, in that order.
    const QString tool = QString::fromStdString(platform::ExpandPathMacros("%SRCDIR%/EXE2LMB"));
    const std::optional<int> status = runAndWait(tool, {source, target});
    for (QWidget* w : m_controls)
        w->setEnabled(true);
    // The no-embedded-project code is tested first. It is nonzero, so otherwise it would be shown
    // as a system error text. Any other nonzero status is read as an error number for
    // systemErrorText.
    if (status == exporting::kNoEmbeddedProjectExitCode)
        m_ui.message(frame::lang("NOEMBEDDEDEXE", {source}), frame::lang("SERROR"),
                     frame::MessageIcon::Error);
    else if (status && *status != 0)
        m_ui.message(systemErrorText(*status), frame::lang("SERROR"), frame::MessageIcon::Error);
    else if (!status) // said, rather than taken for a success
        m_ui.message(frame::lang("SUNABLETOSTART", {tool}) + "\n\n" + systemErrorText(startFailureCode(tool)),
                     frame::lang("SERROR"), frame::MessageIcon::Error);
    // The dialog closes whatever the outcome, including after an error message or a tool that
    // failed to start.
    accept();
}

} // namespace exportui
