// The Embedded Files dialog; see embedded_form.h.
#include "projectfiles/embedded_form.h"

#include "frame/studio_frame.h"
#include "platform/file_handle.h"
#include "project/project_model.h"
#include "projectfiles/texts.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

namespace projectfiles {

namespace fs = std::filesystem;

namespace {

// The topic number the Help button passes to the frame.
constexpr int kHelpTopic = 405;

// With autoDefault off, a focused button does not become the default, so Enter keeps going to
// Close.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Each path is taken from the string's UTF-8 bytes.
std::vector<fs::path> pathsOf(const QStringList& paths)
{
    std::vector<fs::path> out;
    for (const QString& p : paths)
        out.push_back(fs::path(p.toStdString()));
    return out;
}

frame::BoxAnswer askReplace(frame::StudioFrame& frame, const std::string& name)
{
    return frame.prompter().ask(lang("SOVERWRITEFILE", {QString::fromStdString(name)}), lang("COMFREPLACE"),
                                frame::MessageIcon::Warning, frame::BoxButtons::YesNoCancel);
}

// Yes replaces and No skips; Cancel, or any other answer, stops the whole copy.
project::ExistingFile existingFrom(frame::BoxAnswer answer)
{
    switch (answer) {
    case frame::BoxAnswer::Yes:
        return project::ExistingFile::Replace;
    case frame::BoxAnswer::No:
        return project::ExistingFile::Skip;
    default:
        return project::ExistingFile::Stop;
    }
}

// One name per line, for inclusion in a message.
QString listed(const std::vector<std::string>& names)
{
    QStringList lines;
    for (const std::string& n : names)
        lines << QString::fromStdString(n);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The compression setting is held by reference and must outlive the dialog; prepare and finish
// read it and write it back.
TEmbeddedForm::TEmbeddedForm(frame::StudioFrame& frame, project::CompressionSetting& compression,
                             QWidget* parent)
    : QDialog(parent), m_frame(frame), m_setting(compression)
{
    setObjectName("EmbeddedForm");
    setWindowTitle(sectionText("EmbeddedForm", "Caption", "Embedded Files"));
    // Without this the drag and drop handlers below would never be called.
    setAcceptDrops(true);
    setSizeGripEnabled(true);
    resize(620, 420);

    // The "%n" marks stay in the text until showEvent turns them into line breaks.
    m_hint = new QLabel(QStringLiteral("Files added here travel inside the project file.%nIn the script, "
                                       "name them \"%Embedded%\\filename.ext\"."),
                        this);
    m_hint->setObjectName("Label1");
    m_hint->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName("FileList");
    m_list->setAccessibleName(QStringLiteral("Embedded files"));
    m_list->setAccessibleDescription(QStringLiteral(
        "The files the project carries. Enter opens a file, Delete removes the selected files."));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting stays off so rows keep the name order refresh reads them in.
    m_list->setSortingEnabled(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto* add = button("BtnAdd", "&Add Files...", this);
    auto* addFolder = button("BtnAddFolder", "Add &Folder...", this);
    m_remove = button("BtnRemove", "&Remove", this);
    m_copyTo = button("BtnCopyTo", "&Copy To...", this);
    m_properties = button("BtnProperties", "&Properties", this);
    auto* help = button("BtnHelp", "&Help", this);
    auto* close = button("BtnClose", "Close", this);
    // Close is the dialog's default button, taking Enter whenever the list's own Enter shortcut
    // does not apply.
    close->setDefault(true);

    m_status = new QLabel(this);
    m_status->setObjectName("StatusLine");
    m_total = new QLabel(this);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* levelLabel = new QLabel(QStringLiteral("Compression &Level:"), this);
    levelLabel->setObjectName("LabelLevel");
    m_compression = new QComboBox(this);
    m_compression->setObjectName("CompressionLevel");
    levelLabel->setBuddy(m_compression);
    m_levelHint =
        new QLabel(QStringLiteral("More compression gives smaller project files and slower saves.%nThe level "
                                  "applies to every project saved from now on."),
                   this);
    m_levelHint->setObjectName("Label2");
    m_levelHint->setWordWrap(true);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, addFolder, m_remove, m_copyTo, m_properties})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(help);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_total);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(levelLabel);
    levelRow->addWidget(m_compression);
    levelRow->addSpacing(12);
    levelRow->addWidget(m_levelHint, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_hint);
    layout->addLayout(middle, 1);
    layout->addLayout(statusRow);
    layout->addLayout(levelRow);
    layout->addLayout(bottom);

    // The list's own keys: Enter opens the file, Delete removes the selection.
    auto* openKey = new QAction(m_list);
    openKey->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    openKey->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(openKey);
    connect(openKey, &QAction::triggered, this, &TEmbeddedForm::openSelected);
    auto* deleteKey = new QAction(m_list);
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(deleteKey);
    // The check avoids the confirmation box when nothing is selected.
    connect(deleteKey, &QAction::triggered, this, [this] {
        if (!selectedPaths().isEmpty())
            removeSelected();
    });

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TEmbeddedForm::updateButtons);
    // openSelected acts only when exactly one row is selected.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    connect(add, &QPushButton::clicked, this, &TEmbeddedForm::chooseFiles);
    connect(addFolder, &QPushButton::clicked, this, &TEmbeddedForm::chooseFolder);
    connect(m_remove, &QPushButton::clicked, this, &TEmbeddedForm::removeSelected);
    connect(m_copyTo, &QPushButton::clicked, this, &TEmbeddedForm::chooseCopyTarget);
    connect(m_properties, &QPushButton::clicked, this, &TEmbeddedForm::showProperties);
    connect(help, &QPushButton::clicked, this, [this] { m_frame.helpTopic(kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The list starts empty, so Remove, Copy To and Properties start disabled.
    updateButtons();
}

QString TEmbeddedForm::folder() const
{
    // An empty embedded folder gives an empty string, which refresh treats as no files.
    return QString::fromStdString(m_frame.project().embeddedDir.string());
}

// Meant to run before the dialog is shown: it creates the folder, fills the four compression
// levels before selecting one, and loads the list.
void TEmbeddedForm::prepare()
{
    // A folder that cannot be made leaves the list empty; adding then reports why.
    std::error_code ec;
    if (!m_frame.project().embeddedDir.empty())
        fs::create_directories(m_frame.project().embeddedDir, ec);
    m_compression->clear();
    for (int i = 0; i < 4; ++i)
        m_compression->addItem(lang(project::compressionLevelKey(i)));
    // The combo shows the setting's dialogShown index, while the frame is told the setting's
    // current index.
    m_compression->setCurrentIndex(m_setting.dialogShown());
    m_frame.setCompressionIndex(m_setting.index());
    refresh();
}

// The counterpart of prepare: the chosen level goes back to the setting, and the frame is given
// the resulting index.
void TEmbeddedForm::finish()
{
    m_setting.dialogHidden(m_compression->currentIndex());
    m_frame.setCompressionIndex(m_setting.index());
}

void TEmbeddedForm::refresh()
{
    // Selected names are saved before clear deletes the items, then restored by name after the
    // rebuild.
    const QStringList wasSelected = [this] {
        QStringList names;
        for (QTreeWidgetItem* item : m_list->selectedItems())
            names << item->text(0);
        return names;
    }();
    m_list->clear();
    qint64 total = 0;
    const QDir dir(folder());
    // Hidden and system files are listed too, ordered by name ignoring case.
    const QFileInfoList files =
        folder().isEmpty()
            ? QFileInfoList()
            : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, f.fileName());
        item->setText(1, sizeText(f.size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, QLocale().toString(f.lastModified(), QLocale::ShortFormat));
        // The absolute path is stored on the row so selectedPaths can return it without rebuilding
        // it from the folder.
        item->setData(0, Qt::UserRole, f.absoluteFilePath());
        total += f.size();
    }
    m_status->setText(lang("SFiles") + ": " + QString::number(files.size()));
    // An empty folder shows no total rather than a zero size.
    m_total->setText(files.isEmpty() ? QString() : sizeText(total));
    select(wasSelected);
    updateButtons();
}

QString TEmbeddedForm::statusText() const
{
    return m_status->text();
}

QStringList TEmbeddedForm::selectedPaths() const
{
    QStringList out;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        out << item->data(0, Qt::UserRole).toString();
    return out;
}

// Rows are matched by the text of their first column, so the names must be bare file names.
void TEmbeddedForm::select(const QStringList& names)
{
    m_list->clearSelection();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (names.contains(item->text(0))) {
            item->setSelected(true);
            // NoUpdate moves the current row without changing the selection; when several match,
            // the last one becomes current.
            m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
    }
}

void TEmbeddedForm::updateButtons()
{
    const int selected = static_cast<int>(m_list->selectedItems().size());
    m_remove->setEnabled(selected > 0);
    m_copyTo->setEnabled(selected > 0);
    // Properties describes a single file, so it is enabled only for exactly one selected row.
    m_properties->setEnabled(selected == 1);
}

void TEmbeddedForm::addPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const fs::path dir = m_frame.project().embeddedDir;
    project::CopyIntoOptions options;
    options.embedded = true;
    // Each name that already exists asks Replace (Yes), Skip (No) or Stop (Cancel).
    options.existing = [this](const std::string& name) { return existingFrom(askReplace(m_frame, name)); };
    const project::CopyIntoResult r = project::copyFilesInto(dir, pathsOf(paths), options);
    // The project is marked modified only when at least one file was actually copied in.
    if (!r.copied.empty())
        m_frame.setModified(true);
    refresh();
    QStringList added;
    for (const std::string& name : r.copied)
        added << QString::fromStdString(name);
    // The copied names are selected after the rebuild so the user sees what was added.
    select(added);
    // Refused files get a warning and failed copies an error, in two separate messages.
    if (!r.refused.empty())
        m_frame.prompter().message(lang("SCANTEMBED", {listed(r.refused)}), lang("SWARNING"),
                                   frame::MessageIcon::Warning);
    if (!r.failed.empty())
        m_frame.prompter().message(lang("SCANTCOPYFILES", {listed(r.failed)}), lang("SERROR"),
                                   frame::MessageIcon::Error);
}

void TEmbeddedForm::removeSelected()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    const frame::BoxAnswer answer = m_frame.prompter().ask(
        lang("SRemoveFiles"), lang("SWarning"), frame::MessageIcon::Warning, frame::BoxButtons::YesNo);
    // Only No returns here; every other answer goes on to remove the files.
    if (answer == frame::BoxAnswer::No)
        return;
    // Each file is removed quietly; the rebuilt list then shows whatever remains in the folder.
    for (const QString& p : paths)
        platform::removeFileQuietly(p.toStdString());
    m_frame.setModified(true);
    refresh();
}

void TEmbeddedForm::copySelectedTo(const QString& target)
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty() || target.isEmpty())
        return;
    project::CopyIntoOptions options;
    options.existing = [this](const std::string& name) { return existingFrom(askReplace(m_frame, name)); };
    // Copying out leaves the project unchanged, so it is not marked modified.
    const project::CopyIntoResult r = project::copyFilesInto(target.toStdString(), pathsOf(paths), options);
    if (!r.failed.empty())
        m_frame.prompter().message(lang("SCANTCOPYFILES", {listed(r.failed)}), lang("SERROR"),
                                   frame::MessageIcon::Error);
}

void TEmbeddedForm::showProperties()
{
    const QStringList paths = selectedPaths();
    if (paths.size() != 1)
        return;
    const QFileInfo f(paths.first());
    // Starts from the file's MIME description and appends the pixel size when it is a readable
    // image, for example ", 640 x 480".
    QString type = QMimeDatabase().mimeTypeForFile(f).comment();
    const QImageReader image(f.absoluteFilePath());
    if (image.canRead()) {
        const QSize size = image.size();
        if (size.isValid())
            type += QStringLiteral(", %1 x %2").arg(size.width()).arg(size.height());
    }
    // The same form the script uses to name an embedded file.
    const QString reference = QStringLiteral("%Embedded%\\") + f.fileName();
    m_frame.prompter().message(
        lang("SEMBEDDEDPROPS", {f.fileName(), reference, QLocale().toString(f.size()),
                                QLocale().toString(f.lastModified(), QLocale::LongFormat), type}),
        f.fileName(), frame::MessageIcon::Information);
}

void TEmbeddedForm::openSelected()
{
    const QStringList paths = selectedPaths();
    if (paths.size() == 1)
        m_frame.prompter().openUrl(QUrl::fromLocalFile(paths.first()));
}

void TEmbeddedForm::chooseFiles()
{
    QFileDialog dialog(this, sectionText("EmbeddedForm", "AddDialog", "Add Files"));
    dialog.setObjectName("AddDialog");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The "*" pattern lets every file be chosen, including ones without an extension.
    dialog.setNameFilter(QStringLiteral("*.* (*)"));
    if (m_frame.runDialog(dialog) == QDialog::Accepted)
        addPaths(dialog.selectedFiles());
}

void TEmbeddedForm::chooseFolder()
{
    QFileDialog dialog(this, sectionText("EmbeddedForm", "AddFolderDialog", "Add the Files of a Folder"));
    dialog.setObjectName("AddFolderDialog");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The chosen folder's path goes to addPaths like any other path.
    if (m_frame.runDialog(dialog) == QDialog::Accepted)
        addPaths(dialog.selectedFiles());
}

void TEmbeddedForm::chooseCopyTarget()
{
    QFileDialog dialog(this, lang("SCopyTo"));
    dialog.setObjectName("CopyToDialog");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Only the first chosen folder is used as the target.
    if (m_frame.runDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        copySelectedTo(dialog.selectedFiles().first());
}

// The replacement happens each time the dialog is shown rather than in the constructor.
void TEmbeddedForm::showEvent(QShowEvent* event)
{
    // The labels carry "%n" as the language file writes them; shown, it is a line break.
    m_hint->setText(withLineBreaks(m_hint->text()));
    m_levelHint->setText(withLineBreaks(m_levelHint->text()));
    QDialog::showEvent(event);
}

void TEmbeddedForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; other drags are ignored.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TEmbeddedForm::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Non-local URLs are dropped silently, so a drop of only remote links adds nothing.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    // The drop is accepted before the copy, which may itself open questions and messages.
    event->acceptProposedAction();
    addPaths(paths);
}

} // namespace projectfiles
