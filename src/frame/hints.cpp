// Hints and translation marks, kept as properties of the objects themselves.
#include "frame/hints.h"

#include <QAction>
#include <QWidget>

namespace frame {
namespace {

// The hint, translation and caption state is stored as dynamic properties on the objects
// themselves, so no separate table has to follow their lifetimes.
constexpr const char* kHintProperty = "lmbHint";
constexpr const char* kNoTranslateProperty = "lmbNoTranslate";
constexpr const char* kAccessibleCaptionProperty = "lmbAccessibleCaption";

} // namespace

QString shortHint(const QString& hint)
{
    // The split is at the first '|' only. "Save|Saves it|now" gives a short part of "Save" and a
    // long part of "Saves it|now". Without a bar, both parts are the whole hint.
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void setHint(QObject* object, const QString& hint)
{
    // The raw hint is stored unsplit, which is what hintOf returns.
    object->setProperty(kHintProperty, hint);
    if (auto* action = qobject_cast<QAction*>(object)) {
        // An action whose short part is empty (hint "|Long text") falls back to its own text as
        // the tooltip. A widget gets an empty tooltip in that case.
        action->setToolTip(shortHint(hint).isEmpty() ? action->text() : shortHint(hint));
        action->setStatusTip(longHint(hint));
    } else if (auto* w = qobject_cast<QWidget*>(object)) {
        w->setToolTip(shortHint(hint));
        w->setStatusTip(longHint(hint));
    }
}

QString hintOf(const QObject* object)
{
    return object->property(kHintProperty).toString();
}

void setAccessibleTexts(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
    // This flag is what hasAccessibleCaption later reads.
    widget->setProperty(kAccessibleCaptionProperty, true);
}

bool hasAccessibleCaption(const QObject* object)
{
    return object->property(kAccessibleCaptionProperty).toBool();
}

void setNotTranslated(QWidget* window)
{
    window->setProperty(kNoTranslateProperty, true);
}

bool isNotTranslated(const QWidget* window)
{
    // A window never marked has no such property, which converts to false.
    return window->property(kNoTranslateProperty).toBool();
}

} // namespace frame
