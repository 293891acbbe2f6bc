// The dialogs behind the inspector's ellipsis buttons and the quick edit menu, and how their results
// go back into the form: each confirmed dialog is one undo step through the host; the ones the
// studio has always counted as a change mark the project modified even when cancelled.
//
//   captions        multi-line editor (or the single-line one) titled with the component's name;
//                   trailing line breaks dropped; a form keeps its caption on one line with "%n"
//   string lists    string list editor; the lines replace the property's
//   notebook pages  string list editor on the page names (see editNotebookPages)
//   rich text       rich text editor on the stored RTF; the RTF it writes replaces it
//   scroll text     scroll-text dialog titled with the marquee's name, with StripControlCodes
//   pictures        the picture editor in the row's mode; written back where the class is known
//   fonts           the font dialog: name, size and style
//   colours         the colour dialog
//   events          the handler found in the script, or a stub for it appended
#pragma once

#include "designer/inspector/form_changes.h"
#include "designer/inspector/inspector_host.h"
#include "designer/inspector/property_rows.h"

#include <QString>
#include <vector>

class QWidget;

namespace designer::inspector {

class PropertyEditors {
public:
    PropertyEditors(InspectorHost& host, QWidget* dialogParent) : m_host(host), m_parent(dialogParent) {}

    // The dialog of a row for its components.
    void edit(const std::vector<vcl::Component*>& targets, const vcl::PropertyRow& row);

    // Applies the changes as one undo step; shows the model's message and returns false when it
    // refuses them.
    bool apply(std::vector<TargetChange> changes, const QString& text = {});
    bool apply(const std::vector<vcl::Component*>& targets, std::vector<Assignment> assignments,
               const QString& text = {});

    // The editors one by one (the quick edit menu calls them too). `multiLine` picks the multi-line
    // text editor, else the single-line caption editor.
    void editCaption(const std::vector<vcl::Component*>& targets, const std::string& path, bool multiLine);
    void editStrings(const std::vector<vcl::Component*>& targets, const std::string& path);
    void editPages(vcl::Component& notebook);
    void editRichText(vcl::Component& c, const std::string& path);
    void editScrollText(vcl::Component& marquee);
    void editPicture(const std::vector<vcl::Component*>& targets, const std::string& path,
                     tools::PictureEditMode mode);
    void editFont(const std::vector<vcl::Component*>& targets, const std::string& path);
    void editColor(const std::vector<vcl::Component*>& targets, const std::string& path);
    // The edit action of an event row: to the handler, or a stub for it.
    void editEvent(vcl::Component& c, const vcl::PropertyRow& row);

    InspectorHost& host() { return m_host; }

private:
    int run(QDialog& dialog);

    InspectorHost& m_host;
    QWidget* m_parent;
};

// Where a picture property of a class is written back by the picture editor; false for a property
// the editor does not know (its result is dropped).
bool pictureWritable(const vcl::Component& c, const std::string& path);

} // namespace designer::inspector
