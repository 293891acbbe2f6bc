// The picture of a template: its form as a window (a title bar with the form's caption over the client
// area, drawn by the run-mode views), fitted into 210 x 157 pixels. The questions of a template's
// texts (the project wizard's) show their default answers. Save As Template draws it from
// the designed form, and the build draws the shipped templates' pictures the same way.
#pragma once

#include <QImage>
#include <QString>

namespace vcl {
class Component;
}

namespace projectfiles {

// The form at its own size, with a window frame around it. Needs a QApplication.
QImage formWindowImage(const vcl::Component& form);
// The same fitted into the template picture's size, centred, the rest in the window colour.
QImage templatePicture(const vcl::Component& form);
// Writes the template picture as a bitmap; false (and `error` set) when it could not be written.
bool saveTemplatePicture(const vcl::Component& form, const QString& path, QString* error = nullptr);

} // namespace projectfiles
