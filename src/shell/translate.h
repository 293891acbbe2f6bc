// Translating windows from the language file: the section named after the window's component name
// (its object name) holds the caption of each named component under its name and its hint under
// name + ".hint". The current text is the default, so an empty or missing value keeps it.
//
// What counts as a caption: the text of buttons, check boxes, radio buttons and labels, the title
// of group boxes, menus, dockable panels and file dialogs, the text of tab pages and of menu and
// toolbar actions, and the accessible name of a part named for screen readers
// (frame::setAccessibleTexts), whose description is translated under name + ".description". The
// content of edits, lists and panels is not translated.
#pragma once

#include "frame/hints.h"

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace platform {
class IniFile;
}

namespace shell {

using frame::DialogTitle;
using frame::hasAccessibleCaption;
using frame::hintOf;
using frame::isNotTranslated;
using frame::longHint;
using frame::setAccessibleTexts;
using frame::setHint;
using frame::setNotTranslated;
using frame::shortHint;

void TranslateForm(QWidget* window);
void TranslateForm(QWidget* window, const platform::IniFile& language);
// Every top-level window with an object name.
void TranslateAllForms();

// The texts TranslateForm would look up in a window's section, as key and current text ("File1" and
// "&File", "File1.hint" …), in the same order; empty texts are left out. English.lng is made of them.
std::vector<std::pair<QString, QString>> windowTexts(QWidget* window);

} // namespace shell
