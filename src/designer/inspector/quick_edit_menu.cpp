// The quick edit menu: its entries per class and what each one does.
#include "designer/inspector/quick_edit_menu.h"

#include "components/picture_data.h"
#include "designer/inspector/color_palette.h"
#include "designer/inspector/inspector_options.h"
#include "platform/path_macros.h"
#include "tools/imgbtn_generator.h"
#include "tools/tools_ui.h"
#include "vcl/class_registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidgetAction>
#include <initializer_list>

namespace designer::inspector {

namespace {

// Matches by inheritance, so a descendant of any listed class counts too.
bool isAny(const vcl::Component& c, std::initializer_list<const char*> classes)
{
    for (const char* name : classes)
        if (c.classInfo().inheritsFrom(name))
            return true;
    return false;
}

// The colour the "Default Color" entry tests and assigns. It is also the current colour assumed
// when the class has no such property. The signed cast makes the stored value negative.
constexpr std::int64_t kBtnFace = static_cast<std::int32_t>(0xFF00000Fu);

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// An unknown type name gives an empty list. The combo then has no items, and its current index,
// found with indexOf, is -1.
QStringList elementsOf(const char* typeName)
{
    QStringList out;
    if (const vcl::TypeInfo* t = vcl::classes().findType(typeName))
        for (const std::string& e : t->elements)
            out << qs(e);
    return out;
}

// A label inside a menu, as the menu's headings are.
QAction* addLabel(QMenu* menu, const QString& text)
{
    // Disabled so the heading text shows but cannot be chosen.
    QAction* a = menu->addAction(text);
    a->setEnabled(false);
    return a;
}

} // namespace

std::vector<QuickEntry> quickEditEntries(const vcl::Component& c)
{
    using E = QuickEntry;
    // These two classes get only the Name edit. Elsewhere Name is tied to isControl, so these get
    // it even if they are not controls.
    if (isAny(c, {"TTimer", "TMSAgent"}))
        return {E::Name};
    std::vector<E> out;
    // Each when call runs once, so an entry appears at most once. The order of the calls is the
    // order of the menu. A class matching none gives an empty list, and build shows "(Empty)".
    auto when = [&](bool on, E e) {
        if (on)
            out.push_back(e);
    };
    when(isAny(c, {"TTextFader", "TTextAnimator"}), E::ActiveFader);
    when(isAny(c, {"TAnimate"}), E::ActiveAnimation);
    when(isAny(c, {"TLabel"}), E::Transparent);
    when(isAny(c, {"TAnimate"}), E::CommonAvi);
    when(isAny(c, {"TCheckBox", "TRadioButton"}), E::Checked);
    when(isAny(c, {"TForm", "TMemo", "TLabel", "TCheckBox", "TRadioButton", "TListBox", "TComboBox", "TPanel",
                   "TRichEditViewer", "TAnimate", "TNotebook", "TTextFader", "TGroupBox", "TRadioGroup",
                   "TPicShow", "TMarquee"}),
         E::Color);
    when(isAny(c, {"TInteractiveLabel"}), E::LabelColors);
    when(isAny(c, {"TGradient"}), E::GradientColors);
    when(c.isControl(), E::Cursor);
    when(isAny(c, {"TImage"}), E::DisplayOptions);
    // Image descendants get the single-picture editor unless they are TImgBtn descendants; those
    // use the Images submenu instead.
    when(isAny(c, {"TImage"}) && !isAny(c, {"TImgBtn"}), E::EditImage);
    when(isAny(c, {"TComboBox", "TRadioGroup", "TListBox"}), E::EditItems);
    when(isAny(c, {"TTextFader", "TScrollingCredits", "TMemo"}), E::EditLines);
    when(isAny(c, {"TImgBtn"}), E::Images);
    when(isAny(c, {"TMarquee"}), E::EditScrollText);
    when(isAny(c, {"TLabel", "TInteractiveLabel", "TSpeedButton", "TBitBtn", "TTextAnimator", "TButton",
                   "TCheckBox", "TRadioButton", "TGroupBox", "TRadioGroup", "TPanel", "TEdit", "TForm"}),
         E::EditText);
    when(isAny(c, {"TNotebook"}), E::ActivePage);
    when(isAny(c, {"TNotebook"}), E::EditPages);
    when(isAny(c, {"TGradient"}), E::Style);
    when(c.isControl(), E::Hint);
    when(c.isControl(), E::Name);
    return out;
}

QString quickEntryCaption(QuickEntry e)
{
    // These captions are also the texts entry() looks up and the texts passed with each change.
    // The '&' marks a mnemonic and stays part of the text. ActiveFader and ActiveAnimation share
    // "Active".
    switch (e) {
    case QuickEntry::ActiveFader:
    case QuickEntry::ActiveAnimation:
        return "Active";
    case QuickEntry::Transparent:
        return "Transparent";
    case QuickEntry::CommonAvi:
        return "Common AVI:";
    case QuickEntry::Checked:
        return "Checked";
    case QuickEntry::Color:
        return "Color";
    case QuickEntry::LabelColors:
    case QuickEntry::GradientColors:
        return "Colors";
    case QuickEntry::Cursor:
        return "Cursor";
    case QuickEntry::DisplayOptions:
        return "Display options";
    case QuickEntry::EditImage:
        return tools::text("EDITPICTURE");
    case QuickEntry::EditItems:
        return "Edit &Items";
    case QuickEntry::EditLines:
        return "Edit Lines";
    case QuickEntry::Images:
        return "Images";
    case QuickEntry::EditScrollText:
        return "Edit ScrollText";
    case QuickEntry::EditText:
        return "&Edit Text";
    case QuickEntry::ActivePage:
        return "&Active Page:";
    case QuickEntry::EditPages:
        return "&Edit Pages";
    case QuickEntry::Style:
        return "Style:";
    case QuickEntry::Hint:
        return "Hint:";
    case QuickEntry::Name:
        return "Name:";
    }
    // Reached only for a value outside the enum; the empty caption then matches no entry.
    return {};
}

QuickEditMenu::QuickEditMenu(InspectorHost& host, const QString& title, QWidget* parent)
    : QMenu(title, parent), m_host(host), m_editors(host, parent)
{
    setObjectName("QuickEditMenu");
}

QAction* QuickEditMenu::entry(const QString& caption) const
{
    // Compares the full action text, '&' included. For example, "&Edit Text" is found, but "Edit
    // Text" is not. The first match wins; absent gives nullptr.
    for (QAction* a : actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void QuickEditMenu::prepare(const std::vector<vcl::Component*>& selection)
{
    // The menu edits one component only. Zero or several selected components leave m_component
    // null, so build shows "(Empty)" and every handler returns early.
    m_component = selection.size() == 1 ? selection.front() : nullptr;
    build();
}

void QuickEditMenu::set(std::vector<Assignment> assignments, const QString& text)
{
    // Without a single component, nothing is applied. Otherwise all the assignments go in one
    // apply call, together with the text.
    if (m_component)
        m_editors.apply({m_component}, std::move(assignments), text);
}

void QuickEditMenu::addCheck(const QString& caption, const char* property)
{
    QAction* a = addAction(caption);
    a->setCheckable(true);
    // Shows the value at build time. The lambda keeps its own copy of the property name and sends
    // the new checked state as a boolean.
    a->setChecked(m_component->boolean(property));
    const std::string prop = property;
    connect(a, &QAction::triggered, this, [this, prop, caption](bool checked) {
        set({Assignment::fromValue(prop, vcl::Value::boolean(checked))}, caption);
    });
}

QMenu* QuickEditMenu::addColorMenu(QMenu* menu, const QString& label, const char* property, bool withDefault)
{
    if (!label.isEmpty())
        addLabel(menu, label);
    const std::string prop = property;
    // A class without this property shows kBtnFace as its current colour, so "Default Color"
    // appears ticked.
    const bool known = m_component->classInfo().findProperty(property) != nullptr;
    const std::int64_t current = known ? m_component->integer(property) : kBtnFace;
    if (withDefault) {
        QAction* def = menu->addAction("&Default Color");
        def->setCheckable(true);
        def->setChecked(current == kBtnFace);
        connect(def, &QAction::triggered, this, [this, prop] {
            set({Assignment::fromValue(prop, vcl::Value::integerValue(kBtnFace))}, "Default Color");
        });
    }
    // The palette is embedded in the menu through a QWidgetAction and is owned by that menu.
    auto* palette = new ColorPalette(menu);
    palette->setObjectName(QString("Palette%1").arg(qs(prop)));
    palette->setColor(current);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(palette);
    menu->addAction(holder);
    connect(palette, &ColorPalette::colorPicked, this, [this, prop](std::int64_t c) {
        // The menu is closed before the change is applied. The palette then reports a pick only
        // once.
        close();
        set({Assignment::fromValue(prop, vcl::Value::integerValue(c))}, "Color");
    });
    QAction* more = menu->addAction("&More Colors");
    connect(more, &QAction::triggered, this, [this, prop, palette] {
        // A negative palette colour, such as kBtnFace, opens the colour dialog at colour 0.
        QColor c = paintColor(palette->color() >= 0 ? palette->color() : 0);
        // A cancelled dialog changes neither the palette nor the property.
        if (!m_host.chooseColor(c))
            return;
        // The dialog's QColor is turned back into the stored form. The palette shows that form,
        // and the property is given that same value.
        const std::int64_t stored = ColorPalette::storedColor(c);
        palette->setColor(stored);
        set({Assignment::fromValue(prop, vcl::Value::integerValue(stored))}, "Color");
    });
    return menu;
}

void QuickEditMenu::addCombo(const QString& caption, const char* name, const QStringList& items, int current,
                             const std::function<void(int, const QString&)>& chosen, bool editable)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(24, 1, 4, 1);
    auto* label = new QLabel(caption, box);
    auto* combo = new QComboBox(box);
    combo->setObjectName(name);
    // Strips '&' and ':' so screen readers hear the plain name. For example, "&Active Page:"
    // becomes "Active Page".
    combo->setAccessibleName(QString(caption).remove('&').remove(':'));
    combo->addItems(items);
    combo->setEditable(editable);
    // An index of -1, from a value not in the list, leaves the combo with no selection.
    combo->setCurrentIndex(current);
    combo->setMinimumWidth(120);
    label->setBuddy(combo);
    row->addWidget(label);
    row->addWidget(combo, 1);
    auto* action = new QWidgetAction(this);
    action->setText(caption);
    action->setDefaultWidget(box);
    addAction(action);
    // activated fires only on a user's choice, not on the setCurrentIndex above. Building the menu
    // therefore applies nothing.
    connect(combo, &QComboBox::activated, this, [this, combo, chosen](int index) {
        close();
        chosen(index, combo->itemText(index));
    });
    // In an editable combo, Return passes index -1 with the typed text. Handlers that test i >= 0
    // ignore it; the Cursor handler uses the text.
    if (editable && combo->lineEdit())
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo, chosen] {
            close();
            chosen(-1, combo->currentText());
        });
}

void QuickEditMenu::addEdit(const QString& caption, const char* name, const QString& text,
                            const std::function<void(const QString&)>& accepted)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(24, 1, 4, 1);
    auto* label = new QLabel(caption, box);
    auto* edit = new QLineEdit(text, box);
    edit->setObjectName(name);
    // Only ':' is removed here, since the edit captions carry no '&'.
    edit->setAccessibleName(QString(caption).remove(':'));
    edit->setMinimumWidth(120);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit, 1);
    auto* action = new QWidgetAction(this);
    action->setText(caption);
    action->setDefaultWidget(box);
    addAction(action);
    // Only Return applies the text. Closing the menu any other way drops what was typed.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit, accepted] {
        close();
        accepted(edit->text());
    });
}

void QuickEditMenu::build()
{
    // The whole menu is rebuilt on every prepare, so each check mark, colour and text reflects the
    // component as it is now.
    clear();
    addLabel(this, "Quick edit menu for novice users:");
    addSeparator();
    vcl::Component* c = m_component;
    const std::vector<QuickEntry> entries = c ? quickEditEntries(*c) : std::vector<QuickEntry>{};
    if (entries.empty()) {
        addLabel(this, "(Empty)");
        return;
    }
    for (QuickEntry e : entries) {
        const QString caption = quickEntryCaption(e);
        switch (e) {
        case QuickEntry::ActiveFader:
        case QuickEntry::ActiveAnimation:
            addCheck(caption, "Active");
            break;
        case QuickEntry::Transparent:
            addCheck(caption, "Transparent");
            break;
        case QuickEntry::Checked:
            addCheck(caption, "Checked");
            break;
        case QuickEntry::CommonAvi: {
            const QStringList names = elementsOf("TCommonAVI");
            // The combo starts at the current value's index; a value not in the list gives -1.
            addCombo(caption, "CommonAVI", names, static_cast<int>(names.indexOf(qs(c->text("CommonAVI")))),
                     [this, caption](int i, const QString& t) {
                         if (i >= 0)
                             set({Assignment::fromText("CommonAVI", t.toStdString())}, caption);
                     });
            break;
        }
        case QuickEntry::Color:
            // Color gets its own submenu with no heading and with the default entry. The colour
            // pairs and triples below come without a default.
            addColorMenu(addMenu(caption), {}, "Color", true);
            break;
        case QuickEntry::LabelColors: {
            QMenu* m = addMenu(caption);
            addColorMenu(m, "Normal Color:", "ColorNormal", false);
            addColorMenu(m, "Color when mouse is over:", "ColorOnMouseOver", false);
            addColorMenu(m, "Color on mouse click:", "ColorOnMouseClick", false);
            break;
        }
        case QuickEntry::GradientColors: {
            QMenu* m = addMenu(caption);
            addColorMenu(m, "Begin Color:", "ColorBegin", false);
            addColorMenu(m, "End Color:", "ColorEnd", false);
            break;
        }
        case QuickEntry::Cursor: {
            QStringList names;
            for (const vcl::IdentEntry& i : vcl::cursorIdents())
                names << QString::fromLatin1(i.name.data(), static_cast<int>(i.name.size()));
            addCombo(
                caption, "Cursor", names, static_cast<int>(names.indexOf(qs(vcl::displayText(*c, "Cursor")))),
                [this, caption](int, const QString& t) {
                    set({Assignment::fromText("Cursor", t.trimmed().toStdString())}, caption);
                },
                true);
            break;
        }
        case QuickEntry::DisplayOptions: {
            QMenu* m = addMenu(caption);
            addLabel(m, "Image Drawing Options:");
            for (const char* prop : {"Center", "Proportional", "Stretch", "Transparent"}) {
                // Only drawing options the class actually has are offered. Each uses its property
                // name as both caption and text.
                if (!c->classInfo().findProperty(prop))
                    continue;
                QAction* a = m->addAction(prop);
                a->setCheckable(true);
                a->setChecked(c->boolean(prop));
                const std::string p = prop;
                connect(a, &QAction::triggered, this, [this, p](bool on) {
                    set({Assignment::fromValue(p, vcl::Value::boolean(on))}, qs(p));
                });
            }
            break;
        }
        case QuickEntry::EditImage:
            connect(addAction(caption), &QAction::triggered, this, &QuickEditMenu::editImage);
            break;
        case QuickEntry::EditItems:
        case QuickEntry::EditLines:
            connect(addAction(caption), &QAction::triggered, this, &QuickEditMenu::editList);
            break;
        case QuickEntry::Images: {
            QMenu* m = addMenu(caption);
            addLabel(m, "This object supports 3 images:");
            connect(m->addAction("Edit Normal Image"), &QAction::triggered, this,
                    [this] { editButtonImage("Pic", true); });
            connect(m->addAction("Edit Mouse Over Image"), &QAction::triggered, this,
                    [this] { editButtonImage("PicUp", false); });
            connect(m->addAction("Edit Mouse Click Image"), &QAction::triggered, this,
                    [this] { editButtonImage("PicDown", false); });
            m->addSeparator();
            connect(m->addAction("Generate button from &template"), &QAction::triggered, this,
                    &QuickEditMenu::generateButton);
            break;
        }
        case QuickEntry::EditScrollText:
            connect(addAction(caption), &QAction::triggered, this,
                    [this] { m_editors.editScrollText(*m_component); });
            break;
        case QuickEntry::EditText:
            connect(addAction(caption), &QAction::triggered, this, &QuickEditMenu::editText);
            break;
        case QuickEntry::ActivePage: {
            const std::vector<std::string> pages = notebookPageNames(*c);
            QStringList names;
            for (const std::string& p : pages)
                names << qs(p);
            // The combo starts at PageIndex, and the chosen row number is assigned to PageIndex
            // directly. Row order and page index must therefore agree.
            addCombo(caption, "ActivePage", names, static_cast<int>(c->integer("PageIndex")),
                     [this, caption](int i, const QString&) {
                         if (i >= 0)
                             set({Assignment::fromValue("PageIndex", vcl::Value::integerValue(i))}, caption);
                     });
            break;
        }
        case QuickEntry::EditPages:
            connect(addAction(caption), &QAction::triggered, this,
                    [this] { m_editors.editPages(*m_component); });
            break;
        case QuickEntry::Style: {
            const QStringList names = elementsOf("TGradientStyle");
            addCombo(caption, "Style", names, static_cast<int>(names.indexOf(qs(c->text("Style")))),
                     [this, caption](int i, const QString& t) {
                         if (i >= 0)
                             set({Assignment::fromText("Style", t.toStdString())}, caption);
                     });
            break;
        }
        case QuickEntry::Hint:
            // The separators set Hint and Name apart from the entries above.
            addSeparator();
            addEdit(caption, "Hint", qs(c->text("Hint")), [this, caption](const QString& t) {
                set({Assignment::fromValue("Hint", vcl::Value::string(t.toStdString())),
                     Assignment::fromValue("ShowHint", vcl::Value::boolean(!t.isEmpty()))},
                    caption);
            });
            break;
        case QuickEntry::Name:
            addSeparator();
            addEdit(caption, "Name", qs(c->name()), [this, caption](const QString& t) {
                // Empty input is ignored; the name is trimmed before it is applied.
                if (!t.isEmpty())
                    set({Assignment::fromText("Name", t.trimmed().toStdString())}, caption);
            });
            break;
        }
    }
}

void QuickEditMenu::editImage()
{
    if (!m_component)
        return;
    // Matches rowTraits: a Picture on a TCoolForm descendant is edited in shaped-form mode.
    const tools::PictureEditMode mode = m_component->classInfo().inheritsFrom("TCoolForm")
                                            ? tools::PictureEditMode::ShapedForm
                                            : tools::PictureEditMode::Picture;
    m_editors.editPicture({m_component}, "Picture", mode);
}

void QuickEditMenu::editButtonImage(const char* property, bool alsoPicture)
{
    if (!m_component)
        return;
    const std::optional<std::string> value = tools::TImagEdit::edit(
        m_host.ui(), tools::PictureEditMode::ImageButton, m_component->value(property).text, parentWidget());
    // No value means the editor was cancelled, and nothing changes.
    if (!value)
        return;
    // An empty result clears the property with a null value. Otherwise the bytes are stored as
    // binary.
    const vcl::Value v = value->empty() ? vcl::Value::null() : vcl::Value::binary(*value);
    std::vector<Assignment> assignments{Assignment::fromValue(property, v)};
    if (alsoPicture)
        assignments.push_back(Assignment::fromValue("Picture", v));
    set(std::move(assignments), "Edit Image");
}

void QuickEditMenu::generateButton()
{
    if (!m_component)
        return;
    const QString folder =
        QString::fromStdString((platform::sourceDir() / "Templates" / "ImgBtnTemplates").string());
    const std::optional<tools::ButtonStates> states =
        tools::TGenerateImgBtnImags::run(m_host.ui(), folder, parentWidget());
    // When the generator returns nothing, the project is only marked modified, and no property is
    // assigned.
    if (!states) {
        m_host.setModified();
        return;
    }
    // Each state image is encoded as TBitmap picture data before being stored.
    auto picture = [](const QImage& image) {
        return vcl::Value::binary(
            components::encodePicture(image, components::GraphicData::Picture, "TBitmap"));
    };
    const QImage& normal = (*states)[0];
    // States 0, 1 and 2 are the normal, mouse-over and mouse-down images. Without a normal image,
    // nothing is applied.
    if (normal.isNull()) { // no template could be read
        m_host.ui().beep();
        return;
    }
    set({Assignment::fromValue("Picture", picture(normal)), Assignment::fromValue("Pic", picture(normal)),
         Assignment::fromValue("PicUp", picture((*states)[1])),
         Assignment::fromValue("PicDown", picture((*states)[2])),
         Assignment::fromValue("Transparent", vcl::Value::boolean(true)),
         Assignment::fromValue("Width", vcl::Value::integerValue(normal.width())),
         Assignment::fromValue("Height", vcl::Value::integerValue(normal.height()))},
        "Generate button");
}

void QuickEditMenu::editText()
{
    if (!m_component)
        return;
    vcl::Component& c = *m_component;
    // Edit controls keep their text in Text; every other class here uses Caption.
    const std::string path = c.classInfo().inheritsFrom("TEdit") ? "Text" : "Caption";
    // Tested in this order, so a bitmap button (a button too) gets the multi-line editor.
    const bool multiLine = isAny(c, {"TLabel", "TInteractiveLabel", "TBitBtn", "TSpeedButton"});
    m_editors.editCaption({&c}, path, multiLine);
}

void QuickEditMenu::editList()
{
    if (!m_component)
        return;
    vcl::Component& c = *m_component;
    // A rich text viewer is checked first and gets the rich text editor instead of a string list.
    if (c.classInfo().inheritsFrom("TRichEditViewer")) {
        m_editors.editRichText(c, "RichText");
        return;
    }
    // Credits for scrolling credits, Items for combo, list and radio group, and Lines for the
    // rest, such as TMemo and TTextFader.
    const std::string path = c.classInfo().inheritsFrom("TScrollingCredits")      ? "Credits"
                             : isAny(c, {"TComboBox", "TListBox", "TRadioGroup"}) ? "Items"
                                                                                  : "Lines";
    m_editors.editStrings({&c}, path);
}

} // namespace designer::inspector
