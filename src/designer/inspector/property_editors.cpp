// The dialog editors of the inspector and the quick edit menu.
#include "designer/inspector/property_editors.h"

#include "components/view_look.h"
#include "designer/inspector/text_dialogs.h"
#include "designer/inspector/text_editors.h"
#include "platform/errors.h"
#include "script/event_handlers.h"
#include "script/project_compile.h"
#include "tools/tools_ui.h"

#include <cmath>

namespace designer::inspector {

namespace {

// Reads the std::string as UTF-8.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// An empty result from the picture editor becomes a null value, which clears the picture instead
// of storing zero bytes.
vcl::Value pictureValue(const std::string& bytes)
{
    return bytes.empty() ? vcl::Value::null() : vcl::Value::binary(bytes);
}

vcl::Value linesValue(const std::vector<std::string>& lines)
{
    vcl::Value v = vcl::Value::list({});
    for (const std::string& l : lines)
        v.items.push_back(vcl::Value::string(l));
    return v;
}

// Descendants of TCustomForm count as forms as well.
bool isForm(const vcl::Component& c)
{
    return c.classInfo().inheritsFrom("TCustomForm");
}

} // namespace

// Unknown paths count as writable, so only the four listed paths depend on the class.
bool pictureWritable(const vcl::Component& c, const std::string& path)
{
    const vcl::ClassInfo& cls = c.classInfo();
    if (path == "Picture")
        return cls.inheritsFrom("TImage") || cls.inheritsFrom("TPicShow");
    if (path == "BgPicture")
        return cls.inheritsFrom("TPicShow");
    if (path == "BackgroundImage")
        return cls.inheritsFrom("TScrollingCredits");
    if (path == "Icon")
        return isForm(c);
    return true; // Pic, PicUp, PicDown and bitmaps go through the property
}

int PropertyEditors::run(QDialog& dialog)
{
    return m_host.ui().execDialog(dialog);
}

// All changes run inside one changeForm() call, making one undo step named by `text`. A thrown
// exception is shown as an error message and turns into false. Without a form, or with no changes,
// nothing happens.
bool PropertyEditors::apply(std::vector<TargetChange> changes, const QString& text)
{
    vcl::Component* form = m_host.form();
    if (!form || changes.empty())
        return false;
    try {
        m_host.changeForm(text, [&] { applyAssignments(*form, changes); });
        return true;
    } catch (const std::exception& e) {
        m_host.ui().message(qs(e.what()), tools::text("SError", "Error"), tools::Icon::Error);
        return false;
    }
}

// Every target gets the same assignment list.
bool PropertyEditors::apply(const std::vector<vcl::Component*>& targets, std::vector<Assignment> assignments,
                            const QString& text)
{
    std::vector<TargetChange> changes;
    for (vcl::Component* c : targets)
        changes.push_back({c, assignments});
    return apply(std::move(changes), text);
}

// The row's traits come from the first target. The kinds that take one component edit only that
// first one.
void PropertyEditors::edit(const std::vector<vcl::Component*>& targets, const vcl::PropertyRow& row)
{
    if (targets.empty())
        return;
    const RowTraits traits = rowTraits(*targets.front(), row);
    switch (traits.dialog) {
    case DialogKind::None:
        return;
    case DialogKind::Caption:
        // The grid's caption button always opens the multi-line editor.
        editCaption(targets, row.path, true);
        return;
    case DialogKind::Strings:
        editStrings(targets, row.path);
        return;
    case DialogKind::NotebookPages:
        editPages(*targets.front());
        return;
    case DialogKind::RichText:
        editRichText(*targets.front(), row.path);
        return;
    case DialogKind::ScrollText:
        editScrollText(*targets.front());
        return;
    case DialogKind::Picture:
        editPicture(targets, row.path, traits.pictureMode);
        return;
    case DialogKind::Font:
        editFont(targets, row.path);
        return;
    case DialogKind::Color:
        editColor(targets, row.path);
        return;
    case DialogKind::Event:
        editEvent(*targets.front(), row);
        return;
    }
}

// The dialog starts from the first target's text. On OK, the result goes to every target; on
// cancel, nothing changes.
void PropertyEditors::editCaption(const std::vector<vcl::Component*>& targets, const std::string& path,
                                  bool multiLine)
{
    vcl::Component& first = *targets.front();
    const QString current = qs(first.text(path));
    QString result;
    if (multiLine) {
        TStrEditDlg dialog(m_parent);
        dialog.setWindowTitle(qs(first.name()));
        dialog.setText(current);
        if (run(dialog) != QDialog::Accepted)
            return;
        result = dialog.text();
    } else {
        TSLCaptionEditor dialog(m_parent);
        dialog.setText(current);
        if (run(dialog) != QDialog::Accepted)
            return;
        result = dialog.text();
    }
    std::vector<TargetChange> changes;
    for (vcl::Component* c : targets) {
        // A form's caption is one line; the runtime shows "%n" as a line break.
        const std::string text = isForm(*c) ? captionForForm(result.toStdString()) : result.toStdString();
        changes.push_back({c, {Assignment::fromValue(path, vcl::Value::string(text))}});
    }
    apply(std::move(changes), QStringLiteral("Edit %1").arg(qs(path)));
}

// Callers must pass at least one target. The project is marked modified even when the dialog is
// cancelled.
void PropertyEditors::editStrings(const std::vector<vcl::Component*>& targets, const std::string& path)
{
    TfrmStringsEdit dialog(m_host.ui(), m_parent);
    dialog.setLines(targets.front()->strings(path));
    if (run(dialog) == QDialog::Accepted)
        apply(targets, {Assignment::fromValue(path, linesValue(dialog.lines()))},
              QStringLiteral("Edit %1").arg(qs(path)));
    m_host.setModified();
}

// Renaming, adding or removing pages is one undo step. A refusal is shown as an error, and the
// project is still marked modified.
void PropertyEditors::editPages(vcl::Component& notebook)
{
    TfrmStringsEdit dialog(m_host.ui(), m_parent);
    dialog.setLines(notebookPageNames(notebook));
    if (run(dialog) == QDialog::Accepted) {
        const std::vector<std::string> names = dialog.lines();
        try {
            m_host.changeForm(QStringLiteral("Edit Pages"), [&] { editNotebookPages(notebook, names); });
        } catch (const std::exception& e) {
            m_host.ui().message(qs(e.what()), tools::text("SError", "Error"), tools::Icon::Error);
        }
    }
    m_host.setModified();
}

void PropertyEditors::editRichText(vcl::Component& c, const std::string& path)
{
    TfrmRichEdit dialog(
        m_host.ui(), [this](QColor& color) { return m_host.chooseColor(color); }, m_parent);
    const std::string old = c.text(path);
    dialog.setRichText(old);
    if (run(dialog) == QDialog::Accepted) {
        // Confirming without a change applies nothing, though the project is still marked modified
        // below.
        const std::string rtf = dialog.richText();
        if (rtf != old)
            apply({&c}, {Assignment::fromValue(path, vcl::Value::string(rtf))},
                  QStringLiteral("Edit Rich Text"));
    }
    m_host.setModified();
}

void PropertyEditors::editScrollText(vcl::Component& marquee)
{
    TScrollTextDlg dialog(m_host.ui(), m_parent);
    dialog.setWindowTitle(qs(marquee.name()));
    dialog.setStripControlCodes(marquee.boolean("StripControlCodes"));
    dialog.setText(qs(marquee.text("ScrollText")));
    // Text and StripControlCodes change together in one undo step. Cancelling leaves the project
    // unmodified.
    if (run(dialog) == QDialog::Accepted)
        apply({&marquee},
              {Assignment::fromValue("ScrollText", vcl::Value::string(dialog.text().toStdString())),
               Assignment::fromValue("StripControlCodes", vcl::Value::boolean(dialog.stripControlCodes()))},
              QStringLiteral("Edit ScrollText"));
}

void PropertyEditors::editPicture(const std::vector<vcl::Component*>& targets, const std::string& path,
                                  tools::PictureEditMode mode)
{
    vcl::Component& first = *targets.front();
    // The editor starts from the first target's stored value, and an empty optional means cancel.
    // Only targets whose class the editor writes for receive the result.
    const std::optional<std::string> value =
        tools::TImagEdit::edit(m_host.ui(), mode, first.value(path).text, m_parent);
    if (value) {
        std::vector<vcl::Component*> known;
        for (vcl::Component* c : targets)
            if (pictureWritable(*c, path))
                known.push_back(c);
        if (!known.empty())
            apply(known, {Assignment::fromValue(path, pictureValue(*value))},
                  QStringLiteral("Edit %1").arg(qs(path)));
    }
    m_host.setModified();
}

void PropertyEditors::editFont(const std::vector<vcl::Component*>& targets, const std::string& path)
{
    vcl::Component& first = *targets.front();
    // Family and size are then taken from the stored Name and Size. The size is clamped to at
    // least 1, because setPointSize() needs a positive value.
    QFont font = components::fontFromObject(first, first.object(path), 1.0);
    font.setFamily(qs(first.text(path + ".Name")));
    font.setPointSize(static_cast<int>(std::max<std::int64_t>(1, first.integer(path + ".Size"))));
    if (!m_host.ui().chooseFont(font))
        return;
    // Builds a set literal. Bold plus underline gives "[fsBold,fsUnderline]"; no style gives "[]".
    std::string style = "[";
    auto add = [&](bool on, const char* name) {
        if (!on)
            return;
        if (style.size() > 1)
            style += ",";
        style += name;
    };
    add(font.bold(), "fsBold");
    add(font.italic(), "fsItalic");
    add(font.underline(), "fsUnderline");
    add(font.strikeOut(), "fsStrikeOut");
    style += "]";
    // A font sized in pixels reports -1 points and is stored as 8. Otherwise the size is rounded:
    // 10.5 points becomes 11.
    const int points = font.pointSizeF() > 0 ? static_cast<int>(std::lround(font.pointSizeF())) : 8;
    apply(targets,
          {Assignment::fromText(path + ".Name", font.family().toStdString()),
           Assignment::fromText(path + ".Size", std::to_string(points)),
           Assignment::fromText(path + ".Style", style)},
          QStringLiteral("Edit %1").arg(qs(path)));
}

void PropertyEditors::editColor(const std::vector<vcl::Component*>& targets, const std::string& path)
{
    // The stored value may be a system colour; paintColor() turns it into a concrete colour for
    // the dialog.
    QColor color = paintColor(targets.front()->integer(path));
    if (!m_host.chooseColor(color))
        return;
    // Stored with red in the low byte. For example, QColor(0x12, 0x34, 0x56) is stored as
    // 0x563412.
    const std::int64_t stored =
        static_cast<std::int64_t>(color.red()) | (color.green() << 8) | (color.blue() << 16);
    apply(targets, {Assignment::fromValue(path, vcl::Value::integerValue(stored))},
          QStringLiteral("Edit %1").arg(qs(path)));
}

void PropertyEditors::editEvent(vcl::Component& c, const vcl::PropertyRow& row)
{
    // Events of unregistered types have no template, so nothing happens for them.
    if (!isRegisteredEventType(row.prop->type->name))
        return;
    const std::string handler = script::handlerName(c.name(), row.prop->name);
    const std::string declaration = script::studioEventLists().templateForType(row.prop->type->name);
    if (declaration.empty()) {
        // Without a declaration the stub would be a body without a heading: nothing is written.
        m_host.ui().beep();
        return;
    }
    // The snapshot is taken before appending, so its size is where the stub starts.
    std::vector<std::string> lines = m_host.scriptLines();
    if (const auto line = script::findHandler(lines, declaration, handler)) {
        m_host.showScriptLine(*line);
        return;
    }
    // A blank separator line, the heading, then an empty begin/end body.
    const std::vector<std::string> stub{"", script::handlerDeclaration(declaration, handler), "begin", "",
                                        "end;"};
    m_host.appendScriptLines(stub);
    m_host.setModified();
    // Points at the stub's "end;" line. With a 20-line script, this passes 24 (20 + 5 − 1).
    m_host.showScriptLine(static_cast<int>(lines.size() + stub.size()) - 1);
}

} // namespace designer::inspector
