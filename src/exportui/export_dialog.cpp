// The export dialog; see export_dialog.h.
#include "exportui/export_dialog.h"

#include "export/export_command.h"
#include "export/file_version_text.h"
#include "export/version_resource.h"
#include "exportui/export_ui.h"
#include "frame/hints.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace exportui {

using exporting::RuntimeChoice;

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every browse button shows "...", gets an accessible name and takes StrongFocus, so it can be
// reached with Tab as well as with the mouse.
QToolButton* browseButton(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("...");
    frame::setAccessibleTexts(b, accessibleName); // the language file translates it
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QToolButton* helpButton(QWidget* parent, const char* name, const QString& accessibleName)
{
    // A help button is a browse button whose text is replaced with "?".
    auto* b = browseButton(parent, name, accessibleName);
    b->setText("?");
    return b;
}

// A field named for screen readers by its label (its buddy), in the studio's language.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// The & in a caption gives an Alt shortcut, and setBuddy makes that shortcut move focus to the
// buddy field.
QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// The controls are laid out top to bottom: prefix and folder, the player group, the check boxes,
// the version group, then the buttons. Each control gets an object name, which is how field() and
// box() find it.
Texport::Texport(ExportUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("export");
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    m_prefix = lineEdit(this, "PrefixEdit");
    m_folder = lineEdit(this, "PathEdit");
    // The folder cannot be typed in, so its text only ever comes from setOptions or the folder
    // chooser.
    m_folder->setReadOnly(true);
    QToolButton* folderBrowse = browseButton(this, "PathBtn", "Choose the export folder");
    top->addWidget(label(this, "Label1", "Export &Prefix :", m_prefix), 0, 0);
    top->addWidget(m_prefix, 0, 1, 1, 2);
    top->addWidget(label(this, "Label2", "Export &to :", m_folder), 1, 0);
    top->addWidget(m_folder, 1, 1);
    top->addWidget(folderBrowse, 1, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto* player = new QGroupBox("Player", this);
    player->setObjectName("PlayerGroup");
    auto* playerLayout = new QGridLayout(player);
    m_full = new QRadioButton("&Full", player);
    m_full->setObjectName("FullRadio");
    m_noBass = new QRadioButton("&NO BASS", player);
    m_noBass->setObjectName("NoBassRadio");
    m_custom = new QRadioButton("C&ustom", player);
    m_custom->setObjectName("CustomRadio");
    m_runtimePath = lineEdit(player, "PlayerEdit");
    frame::setAccessibleTexts(m_runtimePath, "Runtime to copy"); // no label of its own
    m_runtimeBrowse = browseButton(player, "PlayerBtn", "Choose the runtime");
    QToolButton* playerHelp = helpButton(player, "PlayerHelpBtn", "Help on the runtimes");
    playerLayout->addWidget(m_full, 0, 0);
    playerLayout->addWidget(m_noBass, 0, 1);
    playerLayout->addWidget(m_custom, 0, 2);
    // Column 3 of the first row stays empty. The path field spans columns 0 to 3, so the runtime
    // browse button sits under the help button in column 4.
    playerLayout->addWidget(playerHelp, 0, 4);
    playerLayout->addWidget(m_runtimePath, 1, 0, 1, 4);
    playerLayout->addWidget(m_runtimeBrowse, 1, 4);
    layout->addWidget(player);

    m_includeFlash = checkBox(this, "FlashCheck", "Include Flash Player (as .CAB file)");
    layout->addWidget(m_includeFlash);
    auto* flashRow = new QHBoxLayout;
    m_flashCommandLine = lineEdit(this, "FlashEdit");
    QToolButton* flashHelp = helpButton(this, "FlashHelpBtn", "Help on the Flash installer command line");
    layout->addWidget(label(this, "Label3", "Flash Player Installer Command &Line:", m_flashCommandLine));
    flashRow->addWidget(m_flashCommandLine, 1);
    flashRow->addWidget(flashHelp);
    layout->addLayout(flashRow);
    m_appendFlash = checkBox(this, "AppendCheck", "Append the command line to autorun.inf");
    m_autorun = checkBox(this, "AutorunCheck", "Create &Autorun.inf");
    m_single = checkBox(this, "SingleCheck", "Create &single Exe file");
    m_compress = checkBox(this, "UpxCheck", "&Compress with UPX (Reduces EXE's size)");
    m_bundle = checkBox(this, "BundleCheck", "&Bundle runtime libraries");
    m_bundle->setToolTip("Copies the libraries the runtime needs into \"lib\" beside it, so that the "
                         "folder runs where they are not installed");
    for (QCheckBox* c : {m_appendFlash, m_autorun, m_single, m_compress, m_bundle})
        layout->addWidget(c);

    auto* info = new QGroupBox("File Version Info", this);
    info->setObjectName("VersionGroup");
    auto* infoLayout = new QGridLayout(info);
    m_company = lineEdit(info, "CompanyEdit");
    m_description = lineEdit(info, "DescriptionEdit");
    m_version = lineEdit(info, "VersionEdit");
    m_icon = lineEdit(info, "IconEdit");
    QToolButton* versionBrowse = browseButton(info, "VersionBtn", "Read the version from a file");
    m_iconBrowse = browseButton(info, "IconBtn", "Choose the icon");
    infoLayout->addWidget(label(info, "Label4", "C&ompany Name :", m_company), 0, 0);
    infoLayout->addWidget(m_company, 0, 1, 1, 2);
    infoLayout->addWidget(label(info, "Label5", "File &Description :", m_description), 1, 0);
    infoLayout->addWidget(m_description, 1, 1, 1, 2);
    infoLayout->addWidget(label(info, "Label6", "File &Version :", m_version), 2, 0);
    infoLayout->addWidget(m_version, 2, 1);
    infoLayout->addWidget(versionBrowse, 2, 2);
    infoLayout->addWidget(label(info, "Label7", "File &Icon :", m_icon), 3, 0);
    infoLayout->addWidget(m_icon, 3, 1);
    infoLayout->addWidget(m_iconBrowse, 3, 2);
    infoLayout->setColumnStretch(1, 1);
    layout->addWidget(info);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton("&Export", QDialogButtonBox::AcceptRole);
    exportButton->setObjectName("ExportBtn");
    exportButton->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("CancelBtn");
    buttons->addButton("&Help", QDialogButtonBox::HelpRole)->setObjectName("HelpBtn");
    layout->addWidget(buttons);
    setMinimumWidth(480);

    // The icon of a runtime can only be replaced on the Windows NT family.
    m_icon->setReadOnly(true);
    m_iconBrowse->setEnabled(false);

    connect(folderBrowse, &QToolButton::clicked, this, &Texport::chooseFolder);
    connect(m_runtimeBrowse, &QToolButton::clicked, this, &Texport::chooseRuntime);
    connect(versionBrowse, &QToolButton::clicked, this, &Texport::readVersionFromFile);
    // clicked is emitted only by the user, not by setChecked. So filling the dialog in setOptions
    // does not replace the runtime path.
    connect(m_full, &QRadioButton::clicked, this, [this] { runtimeChosen(RuntimeChoice::Full); });
    connect(m_noBass, &QRadioButton::clicked, this, [this] { runtimeChosen(RuntimeChoice::NoBass); });
    connect(m_custom, &QRadioButton::clicked, this, [this] { runtimeChosen(RuntimeChoice::Custom); });
    connect(m_includeFlash, &QCheckBox::clicked, this, &Texport::includeFlashToggled);
    // While the cabinet is included these two cannot be cleared.
    for (QCheckBox* c : {m_autorun, m_appendFlash}) {
        // clicked arrives after the box has changed. Checking it again undoes a user's clearing
        // while the cabinet box is checked; with the cabinet box clear, the box can be cleared.
        connect(c, &QCheckBox::clicked, this, [this, c](bool on) {
            if (!on && m_includeFlash->isChecked())
                c->setChecked(true);
        });
    }
    // Single executable and bundling stay opposite until the user clicks the bundle box: checking
    // single clears bundle, and clearing it sets bundle. After that click, bundle is left alone
    // until setOptions resets m_bundleTouched.
    connect(m_single, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_bundleTouched)
            m_bundle->setChecked(!on);
    });
    connect(m_bundle, &QCheckBox::clicked, this, [this] { m_bundleTouched = true; });
    connect(playerHelp, &QToolButton::clicked, this, [this] { m_ui.showHelpTopic(kPlayerHelpTopic); });
    connect(flashHelp, &QToolButton::clicked, this, [this] { m_ui.showHelpTopic(kFlashHelpTopic); });
    connect(buttons, &QDialogButtonBox::accepted, this, &Texport::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { m_ui.showHelpTopic(kExportHelpTopic); });
    // The tooltip repeats the field's text, so a text too long for the field can still be read in
    // full.
    connect(m_icon, &QLineEdit::textChanged, this, [this](const QString& t) { m_icon->setToolTip(t); });
}

void Texport::setOptions(const exporting::ExportOptions& o, const QString& caption)
{
    setWindowTitle(caption);
    m_prefix->setText(qs(o.prefix));
    m_folder->setText(qs(o.folder));
    m_folder->setToolTip(qs(o.folder));
    runtimeButton(o.runtime)->setChecked(true);
    m_runtimePath->setText(qs(o.runtimePath));
    // The include box is enabled only when the cabinet file exists. When it is missing, the box is
    // unchecked whatever o.includeFlash says, so options() reports false.
    const bool cabinet = QFileInfo::exists(QString::fromStdString(exporting::flashCabinet().string()));
    m_includeFlash->setEnabled(cabinet);
    m_includeFlash->setChecked(cabinet && o.includeFlash);
    m_flashCommandLine->setText(qs(o.flashCommandLine));
    m_appendFlash->setChecked(o.appendFlashCommandLine);
    m_autorun->setChecked(o.createAutorunInf);
    m_single->setChecked(o.singleExe);
    m_compress->setChecked(o.compress);
    m_bundle->setChecked(o.bundleLibraries);
    m_bundleTouched = false;
    m_company->setText(qs(o.companyName));
    m_description->setText(qs(o.fileDescription));
    m_version->setText(qs(o.fileVersion));
    m_icon->setText(frame::lang("SONLYONNT"));
    m_icon->setCursorPosition(0); // the start of the text shows, as in a field one has not typed in
    // Kept so that options() carries through the ExportOptions fields this dialog has no control
    // for.
    m_accepted = o;
    // Called after every control is filled, because it reads the Custom radio and the include box.
    updateStates();
    m_prefix->setFocus();
}

exporting::ExportOptions Texport::options() const
{
    // Starting from m_accepted keeps the fields the dialog does not show: first those given to
    // setOptions, after Export those of the checked options.
    exporting::ExportOptions o = m_accepted;
    o.prefix = m_prefix->text().toStdString();
    o.folder = m_folder->text().toStdString();
    // NoBass wins, then Custom; with no radio checked the result is Full.
    o.runtime = m_noBass->isChecked()   ? RuntimeChoice::NoBass
                : m_custom->isChecked() ? RuntimeChoice::Custom
                                        : RuntimeChoice::Full;
    o.runtimePath = m_runtimePath->text().toStdString();
    o.includeFlash = m_includeFlash->isChecked();
    o.flashCommandLine = m_flashCommandLine->text().toStdString();
    o.appendFlashCommandLine = m_appendFlash->isChecked();
    o.createAutorunInf = m_autorun->isChecked();
    o.singleExe = m_single->isChecked();
    o.compress = m_compress->isChecked();
    o.bundleLibraries = m_bundle->isChecked();
    o.companyName = m_company->text().toStdString();
    o.fileDescription = m_description->text().toStdString();
    o.fileVersion = m_version->text().toStdString();
    o.iconFile.clear();
    return o;
}

// Looks up a child by object name, for example "PrefixEdit". It gives null when no QLineEdit has
// that name; box works the same way for check boxes.
QLineEdit* Texport::field(const char* name) const
{
    return findChild<QLineEdit*>(name);
}

QCheckBox* Texport::box(const char* name) const
{
    return findChild<QCheckBox*>(name);
}

QRadioButton* Texport::runtimeButton(RuntimeChoice choice) const
{
    // Any choice other than NoBass or Custom maps to the Full button.
    return choice == RuntimeChoice::NoBass ? m_noBass : choice == RuntimeChoice::Custom ? m_custom : m_full;
}

void Texport::runtimeChosen(RuntimeChoice choice)
{
    // Every runtime click, Custom included, replaces the path field with runtimePathFor's path, so
    // a path typed earlier is lost.
    m_runtimePath->setText(qs(exporting::runtimePathFor(choice)));
    updateStates();
}

void Texport::includeFlashToggled(bool on)
{
    // Switching on forces Autorun.inf and the append option, and resets the command line to the
    // default. Switching off leaves all three as they are, and the two boxes can then be cleared.
    if (on) {
        m_autorun->setChecked(true);
        m_appendFlash->setChecked(true);
        m_flashCommandLine->setText(exporting::kDefaultFlashCommandLine);
    }
    updateStates();
}

void Texport::updateStates()
{
    const bool custom = m_custom->isChecked();
    m_runtimePath->setEnabled(custom);
    m_runtimeBrowse->setEnabled(custom);
    // The command line cannot be edited while the cabinet is included. Its text still goes into
    // options() and is saved by done.
    m_flashCommandLine->setEnabled(!m_includeFlash->isChecked());
}

void Texport::chooseFolder()
{
    // An empty answer means the chooser was cancelled, so the folder stays unchanged.
    const QString folder = m_ui.chooseFolder(frame::lang("SSELECTEXPORTPATH"), m_folder->text());
    if (folder.isEmpty())
        return;
    m_folder->setText(folder);
    m_folder->setToolTip(folder);
}

void Texport::chooseRuntime()
{
    const QString path = m_ui.openFileName(
        {windowTitle(), qtFilter("Players|player*;Player*;*.exe;*.bin|All files|*"), {}, false, {}});
    if (!path.isEmpty())
        m_runtimePath->setText(path);
}

void Texport::readVersionFromFile()
{
    const QString path =
        m_ui.openFileName({frame::lang("RFVSTR"), qtFilter("*.*|*|*.exe|*.exe|*.dll|*.dll"), {}, false, {}});
    if (path.isEmpty())
        return;
    const auto info = exporting::readVersionInfo(std::filesystem::path(path.toStdString()));
    // A file without version information puts the text of an empty VersionQuad in the field,
    // instead of keeping the old version.
    m_version->setText(qs(exporting::versionQuadText(info ? info->fileVersion() : exporting::VersionQuad{})));
}

void Texport::accept()
{
    exporting::ExportOptions o = options();
    // Both errors and warnings stop here. The dialog stays open after the message, so the user can
    // correct the options.
    if (const auto problem = exporting::checkExportOptions(o)) {
        m_ui.message(qs(problem->text), frame::lang(problem->isError ? "SERROR" : "SWARNING"),
                     problem->isError ? frame::MessageIcon::Error : frame::MessageIcon::Warning);
        return;
    }
    // checkExportOptions may have completed the file version. Writing it back shows the completed
    // text, and because options() rereads this field, later calls return it too.
    m_version->setText(qs(o.fileVersion));
    m_accepted = o;
    QDialog::accept();
}

void Texport::done(int result)
{
    // done runs for Export, Cancel and close alike, so the command line is stored however the
    // dialog ends.
    platform::settings::general::FlashPlayerInstallerCmdLine.write(m_flashCommandLine->text().toStdString());
    QDialog::done(result);
}

} // namespace exportui
