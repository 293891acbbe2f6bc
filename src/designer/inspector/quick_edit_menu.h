// The quick edit menu ("&Quick edit" in the designer's context menu, "&Quick Edit" in the component
// list's menu): the few settings a beginner changes most for the one selected control (text,
// colours, items, pictures, hint, cursor, name) without the inspector.
//
// Which entries a control gets depends on its class (a class covers its descendants):
//
//   Active (fader, animator), Active (animation), Transparent (label), Common AVI: (animation),
//   Checked (check box, radio button), Color (the classes of kColorClasses), Colors (interactive
//   label: normal, mouse over, mouse click; gradient: begin, end), Cursor (any control), Display
//   options (image), &Edit Image (image but not image button), Edit &Items (combo box, radio group,
//   list box), Edit Lines (text fader, scrolling credits, memo; a rich text viewer's rich text), Images
//   (image button), Edit ScrollText (marquee), &Edit Text (the caption classes), &Active Page: and
//   &Edit Pages (notebook), Style: (gradient), Hint: and Name: (any control). A timer or an agent
//   gets only Name:. With no single control selected the menu holds "(Empty)" only.
//
// Every change is one undo command on the form and marks the project modified.
#pragma once

#include "designer/inspector/property_editors.h"

#include <QMenu>
#include <QString>
#include <vector>

namespace designer::inspector {

enum class QuickEntry {
    ActiveFader,
    ActiveAnimation,
    Transparent,
    CommonAvi,
    Checked,
    Color,
    LabelColors,
    GradientColors,
    Cursor,
    DisplayOptions,
    EditImage,
    EditItems,
    EditLines,
    Images,
    EditScrollText,
    EditText,
    ActivePage,
    EditPages,
    Style,
    Hint,
    Name,
};

// The entries a component gets, in menu order.
std::vector<QuickEntry> quickEditEntries(const vcl::Component& c);
// The caption of an entry as the menu shows it.
QString quickEntryCaption(QuickEntry entry);

class QuickEditMenu : public QMenu {
    Q_OBJECT
public:
    // `title` is "&Quick edit" in the designer's menu, "&Quick Edit" in the component list's.
    QuickEditMenu(InspectorHost& host, const QString& title, QWidget* parent = nullptr);

    // Makes the entries for a selection: only for exactly one control, else "(Empty)".
    void prepare(const std::vector<vcl::Component*>& selection);
    vcl::Component* component() const { return m_component; }

    // The entry actions by caption (the widgets inside them by object name), for keyboard users'
    // screen readers and for tests.
    QAction* entry(const QString& caption) const;

private:
    void build();
    void addCheck(const QString& caption, const char* property);
    QMenu* addColorMenu(QMenu* menu, const QString& label, const char* property, bool withDefault);
    void addCombo(const QString& caption, const char* name, const QStringList& items, int current,
                  const std::function<void(int, const QString&)>& chosen, bool editable = false);
    void addEdit(const QString& caption, const char* name, const QString& text,
                 const std::function<void(const QString&)>& accepted);
    void set(std::vector<Assignment> assignments, const QString& text);
    void editImage();
    void editButtonImage(const char* property, bool alsoPicture);
    void generateButton();
    void editText();
    void editList();

    InspectorHost& m_host;
    PropertyEditors m_editors;
    vcl::Component* m_component = nullptr;
};

} // namespace designer::inspector
