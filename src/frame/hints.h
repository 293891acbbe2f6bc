// What the frame's language and status line need to know of a feature's objects: hints in the
// "short|long" form, the names screen readers give the parts of a window, the titles of file
// dialogs as named components, and windows that the language file must leave alone.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace frame {

// A file dialog's title as a named component, so that language sections can translate it.
class DialogTitle : public QObject {
    Q_OBJECT
public:
    DialogTitle(const QString& name, const QString& title, QObject* parent) : QObject(parent), m_title(title)
    {
        setObjectName(name);
    }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    QString m_title;
};

// Hints in the "short|long" form: the short part is the tooltip, the long part goes to the status
// bar. A hint without "|" is both.
void setHint(QObject* object, const QString& hint);
QString hintOf(const QObject* object);
QString shortHint(const QString& hint);
QString longHint(const QString& hint);

// Names a part of a window that shows no caption of its own (an editor, a list, a tree, a status
// bar) for screen readers: its accessible name and, where the name alone does not say what the part
// is for or how it is used, an accessible description. The language file translates both like a
// caption: the name under the component's name (its object name, which must be set), the
// description under name + ".description".
void setAccessibleTexts(QWidget* widget, const QString& name, const QString& description = {});
// Whether a widget's caption, for the language file, is its accessible name.
bool hasAccessibleCaption(const QObject* object);

// Marks a window that the language file leaves alone (the design form is the user's, not ours).
void setNotTranslated(QWidget* window);
bool isNotTranslated(const QWidget* window);

} // namespace frame
