// TranslateForm walks the window's objects depth first in creation order and stops at other
// windows, so a dialog parented to the main window keeps its own section.
#include "shell/translate.h"

#include "platform/ini_file.h"
#include "platform/lang.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <optional>

namespace shell {
namespace {

// Looks the key up in the window's section and falls back to the current text when the key is
// missing or its value is empty, so a partial language file leaves untranslated texts as they are.
// A value that is found goes through platform::clipLookup before it becomes a QString.
QString read(const platform::IniFile& ini, const std::string& section, const QString& key,
             const QString& current)
{
    auto v = ini.value(section, key.toStdString());
    if (!v || v->empty())
        return current;
    return QString::fromStdString(platform::clipLookup(std::move(*v)));
}

// A tab page's parent is the tab widget's internal stack, so the tab widget is the grandparent.
// The indexOf check makes sure the widget really is one of its pages and not some other widget
// under a stack inside a tab widget; in any other case the result is null.
QTabWidget* tabOwner(QWidget* page)
{
    QWidget* stack = page->parentWidget();
    QTabWidget* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// What a translatable component shows: its caption (read and written) and the object that holds
// its hint. Components of other classes give nothing.
struct Texts {
    std::function<QString()> caption;
    std::function<void(const QString&)> setCaption;
    QObject* hintHolder = nullptr; // null: no hint
    // Runs only after the hint has changed. Tab pages use it to copy the short form of the new
    // hint into the tab's tooltip, because the page itself shows no tooltip.
    std::function<void(const QString&)> afterHint;
    QWidget* describedPart = nullptr; // its accessible description is translated too
};

// Order matters: a widget named for screen readers is matched first, so it is translated by its
// accessible name even when it is also a button or label. The plain QWidget case comes last and
// applies only to tab pages.
std::optional<Texts> textsOf(QObject* o)
{
    if (auto* w = qobject_cast<QWidget*>(o); w && hasAccessibleCaption(w))
        return Texts{[w] { return w->accessibleName(); },
                     [w](const QString& t) { w->setAccessibleName(t); },
                     nullptr,
                     {},
                     w};
    // A menu keeps its hint on its menuAction, so the hint is read and written there.
    if (auto* menu = qobject_cast<QMenu*>(o))
        return Texts{[menu] { return menu->title(); },
                     [menu](const QString& t) { menu->setTitle(t); },
                     menu->menuAction(),
                     {}};
    if (auto* action = qobject_cast<QAction*>(o)) {
        // A submenu's action is skipped so the submenu is handled once, through its QMenu's title,
        // and separators carry no text.
        if (action->isSeparator() || action->menu())
            return std::nullopt;
        return Texts{[action] { return action->text(); },
                     [action](const QString& t) { action->setText(t); },
                     action,
                     {}};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        return Texts{[button] { return button->text(); },
                     [button](const QString& t) { button->setText(t); },
                     button,
                     {}};
    if (auto* label = qobject_cast<QLabel*>(o)) {
        // A label that shows a picture reports an empty caption and ignores writes. collect then
        // drops it because empty texts are left out.
        return Texts{[label] { return label->pixmap().isNull() ? label->text() : QString(); },
                     [label](const QString& t) {
                         if (label->pixmap().isNull())
                             label->setText(t);
                     },
                     label,
                     {}};
    }
    if (auto* box = qobject_cast<QGroupBox*>(o))
        return Texts{[box] { return box->title(); }, [box](const QString& t) { box->setTitle(t); }, box, {}};
    if (auto* dock = qobject_cast<QDockWidget*>(o))
        return Texts{[dock] { return dock->windowTitle(); },
                     [dock](const QString& t) { dock->setWindowTitle(t); },
                     dock,
                     {}};
    if (auto* title = qobject_cast<DialogTitle*>(o))
        return Texts{[title] { return title->title(); },
                     [title](const QString& t) { title->setTitle(t); },
                     nullptr,
                     {}};
    if (auto* w = qobject_cast<QWidget*>(o)) {
        if (QTabWidget* tabs = tabOwner(w)) {
            return Texts{
                [tabs, w] { return tabs->tabText(tabs->indexOf(w)); },
                [tabs, w](const QString& t) { tabs->setTabText(tabs->indexOf(w), t); }, w,
                [tabs, w](const QString& hint) { tabs->setTabToolTip(tabs->indexOf(w), shortHint(hint)); }};
        }
    }
    return std::nullopt;
}

// Reads up to three keys for one component. For a component named "File1" they are "File1" for the
// caption, "File1.hint" for the hint and "File1.description" for the accessible description. A
// setter runs only when the looked-up text differs from what the component already shows.
void translateOne(QObject* o, const platform::IniFile& ini, const std::string& section)
{
    const std::optional<Texts> texts = textsOf(o);
    if (!texts)
        return;
    const QString name = o->objectName();
    const QString current = texts->caption();
    const QString next = read(ini, section, name, current);
    if (next != current)
        texts->setCaption(next);
    if (texts->hintHolder) {
        const QString hint = hintOf(texts->hintHolder);
        const QString nextHint = read(ini, section, name + ".hint", hint);
        if (nextHint != hint) {
            setHint(texts->hintHolder, nextHint);
            // Tab pages are the only components that set afterHint, so it is checked for null
            // before the call.
            if (texts->afterHint)
                texts->afterHint(nextHint);
        }
    }
    if (QWidget* part = texts->describedPart) {
        const QString description = part->accessibleDescription();
        const QString next = read(ini, section, name + ".description", description);
        if (next != description)
            part->setAccessibleDescription(next);
    }
}

// Uses the same traversal as walk (same skip rule, same depth-first child order), so the pairs
// come out in the order TranslateForm looks them up. It descends even into children without a
// name, because their named descendants still count.
void collect(QObject* parent, std::vector<std::pair<QString, QString>>& out)
{
    for (QObject* child : parent->children()) {
        // A QMenu is a window widget but belongs to the form that holds it, so only other windows
        // are skipped; they have their own section.
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && !qobject_cast<QMenu*>(w))
            continue;
        if (!child->objectName().isEmpty()) {
            if (const std::optional<Texts> texts = textsOf(child)) {
                const QString caption = texts->caption();
                if (!caption.isEmpty())
                    out.emplace_back(child->objectName(), caption);
                if (texts->hintHolder && !hintOf(texts->hintHolder).isEmpty())
                    out.emplace_back(child->objectName() + ".hint", hintOf(texts->hintHolder));
                if (texts->describedPart && !texts->describedPart->accessibleDescription().isEmpty())
                    out.emplace_back(child->objectName() + ".description",
                                     texts->describedPart->accessibleDescription());
            }
        }
        collect(child, out);
    }
}

void walk(QObject* parent, const platform::IniFile& ini, const std::string& section)
{
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && !qobject_cast<QMenu*>(w))
            continue;
        if (!child->objectName().isEmpty()) {
            // Any exception from one component is swallowed here, so the rest of the window is
            // still translated.
            try {
                translateOne(child, ini, section);
            } catch (...) {
                // A component that cannot be translated keeps its texts; the others go on.
            }
        }
        walk(child, ini, section);
    }
}

// When no language file is current, the IniFile stays empty, every lookup misses and every text
// keeps its current value.
platform::IniFile currentLanguage()
{
    platform::IniFile ini;
    const auto file = platform::currentLanguageFile();
    if (!file.empty())
        ini.load(file);
    return ini;
}

} // namespace

void TranslateForm(QWidget* window, const platform::IniFile& language)
{
    // A window without an object name has no section to read, and a window marked as not
    // translated is left alone.
    if (!window || window->objectName().isEmpty() || isNotTranslated(window))
        return;
    walk(window, language, window->objectName().toStdString());
}

void TranslateForm(QWidget* window)
{
    TranslateForm(window, currentLanguage());
}

std::vector<std::pair<QString, QString>> windowTexts(QWidget* window)
{
    std::vector<std::pair<QString, QString>> out;
    if (window && !window->objectName().isEmpty())
        collect(window, out);
    return out;
}

void TranslateAllForms()
{
    const platform::IniFile ini = currentLanguage();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Menus are not translated here; walk reaches them as children of the window that holds
        // them.
        if (qobject_cast<QMenu*>(w))
            continue;
        try {
            TranslateForm(w, ini);
        } catch (...) {
            // One window that fails keeps its texts; the others are translated.
        }
    }
}

} // namespace shell
