// What the inspector shows for a row and how it is edited: the filters of the two pages, the order of
// the rows, the text of a value over several selected components, the values a drop-down offers and
// the editor of each kind of property (typed text, a list, a dialog, a check box).
//
// The studio's own editors are registered by property type, name and class:
//
//   type        name                        class        editor
//   string      ActivePage                  any          list of the selected notebooks' page names
//   string      RichText                    any          rich text editor
//   string      StyleName                   any          list of the picture show's transition names
//   string      ScrollText                  TMarquee     scroll-text dialog
//   TCaption    Caption                     any          multi-line caption editor (or typed)
//   TStrings    any                         any          string list editor
//   TStrings    Pages                       TNotebook    page list editor
//   TPicture    Picture, BgPicture,         any          picture editor, picture mode (a shaped form:
//               BackgroundImage                          converted to a bitmap)
//   TPicture    Pic, PicDown, PicUp         any          picture editor, image-button mode
//   TIcon       Icon                        any          picture editor, icon mode
//   TBitmap     any                         any          picture editor, glyph mode
//   TFont       any                         any          font dialog (and its rows below)
//   TColor      any                         any          colour names and the colour dialog
//   events of the types of registeredEventTypes(): "(TNotifyEvent)" and the handler action; other
//   events show "(Unknown)" and cannot be edited.
#pragma once

#include "tools/picture_editor.h"
#include "vcl/property_editing.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace designer::inspector {

enum class DialogKind {
    None,
    Caption,       // multi-line text editor; a form's caption keeps its lines with %n
    Strings,       // string list editor
    NotebookPages, // page list editor
    RichText,      // rich text editor
    ScrollText,    // scroll-text dialog
    Picture,       // picture editor in `pictureMode`
    Font,          // font dialog
    Color,         // colour dialog
    Event,         // find or write the event's handler in the script
};

struct RowTraits {
    bool readOnly = false;
    bool typed = false;     // the value can be typed in place
    bool list = false;      // a drop-down offers values
    bool check = false;     // shown as a check box (set elements)
    bool colorList = false; // the drop-down's entries are colours (drawn with a swatch)
    DialogKind dialog = DialogKind::None;
    tools::PictureEditMode pictureMode = tools::PictureEditMode::Picture;
};

// The event types whose rows show "(Type)" and find or write a handler.
std::span<const std::string_view> registeredEventTypes();
bool isRegisteredEventType(std::string_view type);

// The page filters: a top-level property or event of a component shown on the page.
bool propertiesPageShows(const vcl::Component& c, const vcl::PropInfo& prop);
bool eventsPageShows(const vcl::Component& c, const vcl::PropInfo& prop);

// The top rows of a page for the selected components (their common properties when there are
// several; Name only for one), in the inspectors' order: alphabetical without regard to case.
std::vector<vcl::PropertyRow> pageRows(const std::vector<const vcl::Component*>& selection, bool events,
                                       bool includeReadOnly);
// The rows below an expandable row of the first component: nested properties alphabetically, set
// elements in their declared order.
std::vector<vcl::PropertyRow> nestedRows(const vcl::Component& c, const vcl::PropertyRow& row,
                                         bool includeReadOnly);

RowTraits rowTraits(const vcl::Component& c, const vcl::PropertyRow& row);

// The value as the row shows it for every component in `targets`: empty when they differ.
std::string rowText(const std::vector<const vcl::Component*>& targets, const vcl::PropertyRow& row);
// The values the drop-down of a row offers for these components.
std::vector<std::string> rowChoices(const std::vector<const vcl::Component*>& targets,
                                    const vcl::PropertyRow& row);

// The key combinations a shortcut's drop-down offers, "" (none) first.
std::vector<std::string> shortCutChoices();

// The page names that every selected control offers for ActivePage: a name counts when as many
// selected notebooks (of class TNotebook exactly) have it as there are selected controls, so a
// selection with anything but notebooks offers nothing.
std::vector<std::string> commonPageNames(const std::vector<const vcl::Component*>& selection);

// The text the caption editors give back: characters below code 32 at the end removed; for a form
// (one line only), each line break as "%n".
std::string trimTrailingControls(std::string text);
std::string captionForForm(const std::string& text);

} // namespace designer::inspector
