// The standard controls: labels (with the hover label), edits, memos, rich edits, buttons, check
// boxes, radio buttons, list boxes and combo boxes. Labels are drawn here; the windowed controls are
// Qt's own, styled with the classic palette, so they take the keyboard and speak to screen readers.
#include "components/form_view.h"
#include "components/rich_text.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStringListModel>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace components {
namespace {

// Builds the Qt views for the standard controls and keeps each one in step with its component. The
// make functions create one view per component, and refresh copies the component's properties into
// the view. The windowed controls, which InnerView stretches over the whole view, send user
// changes back through the write calls and report events. Views whose widget signals also fire on
// programmatic changes raise m_updating during refresh, and their handlers ignore signals while it
// is set or while the form is not running. Labels paint their caption themselves and, for the
// hover label, swap colours as the mouse moves.
QStringList toQStrings(const std::vector<std::string>& lines)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& l : lines)
        out.push_back(QString::fromStdString(l));
    return out;
}

// Converts widget pixels to model units at the given scale, rounding up. The small tolerance keeps
// an exact quotient that floating point lands just above a whole number from going one higher. At
// scale 1.5, 30 pixels give 20 and 31 give 21.
int toModel(double pixels, double scale)
{
    return static_cast<int>(std::ceil(pixels / scale - 1e-6));
}

// A Qt widget that fills its view.
class InnerView : public ComponentView {
public:
    using ComponentView::ComponentView;

protected:
    // Takes the widget that fills the view. A scroll area's viewport is watched as well, because
    // that child is the one receiving the mouse in a scroll area.
    void adopt(QWidget* inner)
    {
        m_inner = inner;
        watch(this);
        watch(inner);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(inner))
            watch(area->viewport());
    }
    // The inner widget always covers the whole view.
    void layoutInside() override
    {
        if (m_inner)
            m_inner->setGeometry(rect());
    }
    QWidget* m_inner = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// Labels

class LabelView : public ComponentView {
public:
    LabelView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        // Only labels whose class derives from TInteractiveLabel change colour under the mouse.
        m_hover = c.classInfo().inheritsFrom("TInteractiveLabel");
        watch(this);
    }

    void refresh() override
    {
        // applyCommon gets the caption without accelerator marks, while the shortcut is built from
        // the raw caption.
        applyCommon(stripAccelerators(text("Caption")));
        updateAccelerator();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

    // The text's extent as the label draws it: the widest line, and one line height plus the line
    // spacing for every further line (lines broken at the label's width with WordWrap).
    QRect autoSizedBounds(const QRect& bounds) const override
    {
        // An absent ShowAccelChar counts as true, so the marks are stripped before measuring, just
        // as they are when drawn.
        QString caption = text("Caption");
        const bool accel = !has("ShowAccelChar") || boolean("ShowAccelChar");
        if (accel)
            caption = stripAccelerators(caption);
        // An empty caption is measured as one space, which gives one line's height.
        if (caption.isEmpty())
            caption = QStringLiteral(" ");
        const QFontMetrics fm(viewFont());
        const bool wrap = boolean("WordWrap");
        const double k = scale();
        int lines = 1;
        int widest = 0;
        // Wrapped text is measured at the label's width in pixels, in a box too tall to clip, and
        // the line count is the rounded ratio of its height to the line spacing. Unwrapped text
        // counts its newline-separated lines and measures the widest one.
        if (wrap) {
            const int maxWidth = std::max(1, static_cast<int>(bounds.width() * k));
            const QRect measured = fm.boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap, caption);
            lines = std::max(
                1, static_cast<int>(std::lround(static_cast<double>(measured.height()) / fm.lineSpacing())));
        } else {
            const QStringList parts = caption.split(QLatin1Char('\n'));
            lines = static_cast<int>(parts.size());
            for (const QString& part : parts)
                widest = std::max(widest, fm.horizontalAdvance(part));
        }
        QRect out = bounds;
        // Height is one font height plus one line spacing for each further line: height 16,
        // spacing 18 and three lines give 52 pixels, which is 52 model units at scale 1. A wrapped
        // label keeps its width.
        out.setHeight(toModel(fm.height() + (lines - 1) * fm.lineSpacing(), k));
        if (!wrap) {
            const int w = toModel(widest, k);
            // A right-aligned label keeps its right edge.
            if (ident("Alignment") == "taRightJustify")
                out.setLeft(bounds.left() + bounds.width() - w);
            out.setWidth(w);
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A transparent label leaves the parent's background showing.
        if (!boolean("Transparent"))
            p.fillRect(rect(), controlColor(classic::btnFace()));
        const QString caption = text("Caption");
        // An empty caption draws nothing in a running form and only the design outline in the
        // designer.
        if (caption.isEmpty()) {
            if (isDesign())
                drawDesignOutline(p, rect());
            return;
        }
        p.setFont(viewFont());
        int flags =
            horizontalFlag(ident("Alignment")) | verticalFlag(has("Layout") ? ident("Layout") : "tlTop");
        if (boolean("WordWrap"))
            flags |= Qt::TextWordWrap;
        const bool accel = !has("ShowAccelChar") || boolean("ShowAccelChar");
        // The hover colour, once set, replaces the font colour.
        drawCaption(p, rect(), caption, flags, accel, isEnabled(),
                    m_hoverColor.isValid() ? m_hoverColor : fontColor());
    }

    // The hover label's colours follow the mouse while the form runs.
    void enterEvent(QEnterEvent*) override
    {
        // Labels in design mode, and labels that are not hover labels, ignore the mouse.
        if (!m_hover || !isRun())
            return;
        m_inside = true;
        // Coming back in with the button still held shows the click colour.
        setHoverColor(m_down ? "ColorOnMouseClick" : "ColorOnMouseOver");
    }
    void leaveEvent(QEvent*) override
    {
        if (!m_hover || !isRun())
            return;
        m_inside = false;
        setHoverColor("ColorNormal");
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // m_down records a left press even when the pointer is outside, so re-entering during the
        // press shows the click colour.
        if (m_hover && isRun() && e->button() == Qt::LeftButton) {
            m_down = true;
            if (m_inside)
                setHoverColor("ColorOnMouseClick");
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Releasing returns to the mouse-over colour only while the pointer is inside. Outside,
        // leaveEvent has already set the normal colour.
        if (m_hover && isRun() && e->button() == Qt::LeftButton) {
            m_down = false;
            if (m_inside)
                setHoverColor("ColorOnMouseOver");
        }
    }

private:
    // While the form runs, the caption's accelerator (Alt and the marked letter) puts the focus into
    // the label's FocusControl.
    void updateAccelerator()
    {
        // The shortcut exists only in a running form whose label has a FocusControl and shows
        // accelerator characters. Otherwise, or when the caption marks no letter, any existing
        // shortcut is deleted.
        const QKeySequence key =
            isRun() && has("FocusControl") && (!has("ShowAccelChar") || boolean("ShowAccelChar"))
                ? QKeySequence::mnemonic(text("Caption"))
                : QKeySequence();
        if (key.isEmpty()) {
            delete m_shortcut;
            m_shortcut = nullptr;
            return;
        }
        if (!m_shortcut) {
            // The shortcut is created once and given a new key on each refresh. Window context
            // lets it fire anywhere in the label's window.
            m_shortcut = new QShortcut(this);
            m_shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(m_shortcut, &QShortcut::activated, this, [this] {
                // The target is resolved when the key is pressed, so a FocusControl changed after
                // refresh is still followed, and a missing component or view does nothing. Focus
                // goes to the target's first focus widget, or to the view itself when it lists
                // none.
                vcl::Component* target = component().referenced("FocusControl");
                ComponentView* v = target ? formView().viewOf(*target) : nullptr;
                if (!v)
                    return;
                const QList<QWidget*> ws = v->focusWidgets();
                (ws.isEmpty() ? static_cast<QWidget*>(v) : ws.front())->setFocus(Qt::ShortcutFocusReason);
            });
        }
        m_shortcut->setKey(key);
    }

    void setHoverColor(const char* property)
    {
        // The colour property is read again on each mouse event, so a change to it shows at the
        // next enter, leave, press or release.
        m_hoverColor = toQColor(integer(property), classic::windowText());
        update();
    }

    QShortcut* m_shortcut = nullptr;
    bool m_hover = false;
    bool m_inside = false;
    bool m_down = false;
    QColor m_hoverColor;
};

// ---------------------------------------------------------------------------------------------------
// Edits

class EditView : public InnerView {
public:
    EditView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_edit = new QLineEdit(this);
        adopt(m_edit);
        // textEdited fires on user edits only, not on setText, so neither the case conversion here
        // nor refresh's setText causes a second write.
        QObject::connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& typed) {
            QString t = typed;
            const std::string cc = ident("CharCase");
            if (cc == "ecUpperCase" || cc == "ecLowerCase") {
                t = cc == "ecUpperCase" ? t.toUpper() : t.toLower();
                // setText moves the cursor to the end; the saved position puts it back where the
                // user typed.
                const int pos = m_edit->cursorPosition();
                m_edit->setText(t);
                m_edit->setCursorPosition(pos);
            }
            writeText("Text", t);
            report(ViewEvent::Change);
        });
    }

    void refresh() override
    {
        applyCommon(text("Text"));
        const QString t = text("Text");
        // The text is replaced only when it differs, so a refresh during typing keeps the cursor
        // and selection.
        if (m_edit->text() != t)
            m_edit->setText(t);
        const std::int64_t max = integer("MaxLength");
        // A MaxLength of 0, a negative value or anything from 32767 up all become the limit of
        // 32767.
        m_edit->setMaxLength(max > 0 && max < 32767 ? static_cast<int>(max) : 32767);
        m_edit->setReadOnly(boolean("ReadOnly"));
        const std::string pw = ident("PasswordChar");
        // An empty PasswordChar, or one starting with a NUL character, shows the text; any other
        // character masks it.
        m_edit->setEchoMode(pw.empty() || pw[0] == '\0' ? QLineEdit::Normal : QLineEdit::Password);
        m_edit->setFrame(ident("BorderStyle") != "bsNone");
        styleInner(m_edit, controlColor(classic::window()), fontColor());
    }

    QRect autoSizedBounds(const QRect& bounds) const override
    {
        const QFontMetrics fm(viewFont());
        QRect out = bounds;
        // Only the height changes: one font line in model units, plus 8 when there is a border.
        out.setHeight(toModel(fm.height(), scale()) + (ident("BorderStyle") != "bsNone" ? 8 : 0));
        return out;
    }

private:
    QLineEdit* m_edit;
};

void applyScrollBars(QAbstractScrollArea* area, const std::string& bars, bool wordWrap)
{
    // Wrapped text needs no horizontal bar, so ssBoth with WordWrap gives only the vertical one.
    const bool h = (bars == "ssHorizontal" || bars == "ssBoth") && !wordWrap;
    const bool v = bars == "ssVertical" || bars == "ssBoth";
    area->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

class MemoView : public InnerView {
public:
    MemoView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_memo = new QPlainTextEdit(this);
        adopt(m_memo);
        QObject::connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged also fires for setPlainText in refresh and while designing, so both
            // cases are ignored; only user edits rewrite Lines.
            if (m_updating || !isRun())
                return;
            writeStrings("Lines", m_memo->toPlainText().split(QLatin1Char('\n')));
            report(ViewEvent::Change);
        });
    }

    void refresh() override
    {
        applyCommon();
        // Lines are joined with \n and the handler splits on \n again, so a round trip keeps the
        // line count.
        const QString t = toQStrings(component().strings("Lines")).join(QLatin1Char('\n'));
        m_updating = true;
        if (m_memo->toPlainText() != t)
            m_memo->setPlainText(t);
        // The alignment change stays inside the guard along with the text change.
        QTextOption opt = m_memo->document()->defaultTextOption();
        opt.setAlignment(Qt::Alignment(horizontalFlag(ident("Alignment"))));
        m_memo->document()->setDefaultTextOption(opt);
        m_updating = false;
        const bool wrap = boolean("WordWrap");
        m_memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        applyScrollBars(m_memo, ident("ScrollBars"), wrap);
        m_memo->setReadOnly(boolean("ReadOnly"));
        m_memo->setFrameShape(ident("BorderStyle") == "bsNone" ? QFrame::NoFrame : QFrame::StyledPanel);
        // Without WantTabs, Tab moves the focus instead of inserting a tab.
        m_memo->setTabChangesFocus(!boolean("WantTabs"));
        styleInner(m_memo, controlColor(classic::window()), fontColor());
    }

private:
    QPlainTextEdit* m_memo;
    bool m_updating = false;
};

// Rich edits show their RTF; a text that is not RTF is shown as it is.
class RichEditView : public InnerView {
public:
    RichEditView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_text = new QTextEdit(this);
        // Rich text the user pastes or drops is inserted as plain text.
        m_text->setAcceptRichText(false);
        adopt(m_text);
    }

    void refresh() override
    {
        applyCommon();
        std::string source;
        // RichText is used when present and non-empty; otherwise the Lines are joined with CRLF.
        if (has("RichText"))
            source = component().text("RichText");
        if (source.empty()) {
            const auto lines = component().strings("Lines");
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i)
                    source += "\r\n";
                source += lines[i];
            }
        }
        styleInner(m_text, controlColor(classic::window()), fontColor());
        // The default font is set before loading, so text without its own font uses the view's
        // font.
        m_text->document()->setDefaultFont(viewFont());
        const bool plain = has("PlainText") && boolean("PlainText");
        // The document is reloaded only when the source changes, so a refresh for other properties
        // leaves the shown document as it is.
        if (source != m_shown) {
            m_shown = source;
            // PlainText, or a source that looksLikeRtf rejects, shows the raw source.
            if (!plain && looksLikeRtf(source))
                readRtf(source, *m_text->document());
            else
                m_text->setPlainText(QString::fromStdString(source));
        }
        const bool wrap = boolean("WordWrap");
        m_text->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        applyScrollBars(m_text, ident("ScrollBars"), wrap);
        // The control is read-only in the designer regardless of ReadOnly.
        m_text->setReadOnly(boolean("ReadOnly") || isDesign());
        m_text->setFrameShape(ident("BorderStyle") == "bsNone" ? QFrame::NoFrame : QFrame::StyledPanel);
    }

private:
    QTextEdit* m_text;
    // Starts as a one-character string holding NUL, which differs from an empty source, so the
    // first refresh always loads the document.
    std::string m_shown = std::string(1, '\0');
};

// ---------------------------------------------------------------------------------------------------
// Buttons and check boxes

class ButtonView : public InnerView {
public:
    ButtonView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_button = new QPushButton(this);
        // With auto-default off, only the Default property makes this a default button.
        m_button->setAutoDefault(false);
        adopt(m_button);
        setReportsOwnClick(true);
        // The view reports Click itself, from the button's clicked signal.
        QObject::connect(m_button, &QPushButton::clicked, this, [this] { report(ViewEvent::Click); });
    }

    void refresh() override
    {
        applyCommon(stripAccelerators(text("Caption")));
        // The button gets the raw caption, so Qt turns its marked letter into a shortcut; in the
        // designer that shortcut is cleared again.
        m_button->setText(text("Caption"));
        if (isDesign())
            m_button->setShortcut(QKeySequence()); // no accelerator reaches a design-mode control
        m_button->setDefault(boolean("Default"));
        styleInner(m_button, classic::window(), fontColor());
    }

private:
    QPushButton* m_button;
};

// A check box or radio button that answers a click anywhere on the control, as the class library's do.
template <typename Base> class WholeAreaButton : public Base {
public:
    using Base::Base;

protected:
    // Any point inside the widget counts as a hit, the caption and blank space included.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// The box and its caption; Color fills behind them as the class library paints it.
template <typename Box> class CheckView : public InnerView {
public:
    CheckView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_box = new WholeAreaButton<Box>(this);
        m_box->setAutoFillBackground(true);
        // A button fills with the Button role; the control's Color is in Window.
        m_box->setBackgroundRole(QPalette::Window);
        adopt(m_box);
        setReportsOwnClick(true);
    }

    void refresh() override
    {
        applyCommon(stripAccelerators(text("Caption")));
        m_box->setText(text("Caption"));
        if (isDesign())
            m_box->setShortcut(QKeySequence());
        // taLeftJustify puts the caption to the left of the box by laying the widget out right to
        // left.
        m_box->setLayoutDirection(ident("Alignment") == "taLeftJustify" ? Qt::RightToLeft : Qt::LeftToRight);
        styleInner(m_box, classic::window(), fontColor());
        QPalette pal = m_box->palette();
        // This is set after styleInner so the control's Color fills the Window role the box paints
        // with.
        pal.setColor(QPalette::Window, controlColor(classic::btnFace()));
        m_box->setPalette(pal);
    }

protected:
    Box* m_box;
};

class CheckBoxView : public CheckView<QCheckBox> {
public:
    CheckBoxView(vcl::Component& c, FormView& f, QWidget* parent) : CheckView(c, f, parent)
    {
        QObject::connect(m_box, &QCheckBox::clicked, this, [this] {
            // The class library's cycle: unchecked, checked, greyed (when allowed), unchecked.
            const std::string state = ident("State");
            // Any other state, cbUnchecked included, goes to cbChecked; with AllowGrayed off, a
            // checked box goes straight to unchecked.
            std::string next = "cbChecked";
            if (state == "cbChecked")
                next = boolean("AllowGrayed") ? "cbGrayed" : "cbUnchecked";
            else if (state == "cbGrayed")
                next = "cbUnchecked";
            writeText("State", QString::fromStdString(next));
            // refresh overwrites whatever state Qt's own toggle left, so the box shows the model's
            // cycle.
            refresh();
            report(ViewEvent::Click);
        });
    }

    void refresh() override
    {
        CheckView::refresh();
        const std::string state = ident("State");
        // The box is also tristate when the stored state is grayed, so that state can be shown
        // even with AllowGrayed off.
        m_box->setTristate(boolean("AllowGrayed") || state == "cbGrayed");
        m_box->setCheckState(state == "cbChecked"  ? Qt::Checked
                             : state == "cbGrayed" ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
    }
};

class RadioButtonView : public CheckView<QRadioButton> {
public:
    RadioButtonView(vcl::Component& c, FormView& f, QWidget* parent) : CheckView(c, f, parent)
    {
        // Qt's grouping is turned off; the model decides which buttons are checked.
        m_box->setAutoExclusive(false);
        QObject::connect(m_box, &QRadioButton::clicked, this, [this] {
            const bool was = boolean("Checked");
            // The model unchecks the other radio buttons of the parent.
            writeBoolean("Checked", true);
            refresh();
            // Clicking a button that was already checked reports nothing.
            if (!was)
                report(ViewEvent::Click);
        });
    }

    void refresh() override
    {
        CheckView::refresh();
        // Reading Checked again means a click on a checked button leaves it checked.
        m_box->setChecked(boolean("Checked"));
    }
};

// ---------------------------------------------------------------------------------------------------
// Lists

class ListBoxView : public InnerView {
public:
    ListBoxView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_list = new QListView(this);
        m_model = new QStringListModel(this);
        m_list->setModel(m_model);
        m_list->setUniformItemSizes(true);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        adopt(m_list);
        QObject::connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& current) {
                             // Changes made by refresh, or made in the designer, are ignored. A
                             // user's move writes the row, or -1 when there is no current item.
                             if (m_updating || !isRun())
                                 return;
                             writeInteger("ItemIndex", current.isValid() ? current.row() : -1);
                             report(ViewEvent::Click);
                         });
    }

    void refresh() override
    {
        applyCommon();
        m_updating = true;
        // Sorting is case-insensitive, and ItemIndex counts rows in the order shown, whether
        // sorted or not.
        QStringList items = toQStrings(component().strings("Items"));
        if (boolean("Sorted"))
            items.sort(Qt::CaseInsensitive);
        // The model is reset only when the items change, so an unchanged list keeps its selection.
        if (m_model->stringList() != items)
            m_model->setStringList(items);
        const bool multi = boolean("MultiSelect");
        // Without MultiSelect, one row is selected; with it, ExtendedSelect chooses range
        // selection over toggling each row.
        m_list->setSelectionMode(!multi                      ? QAbstractItemView::SingleSelection
                                 : boolean("ExtendedSelect") ? QAbstractItemView::ExtendedSelection
                                                             : QAbstractItemView::MultiSelection);
        const std::int64_t columns = integer("Columns");
        if (columns > 0) {
            m_list->setFlow(QListView::TopToBottom);
            m_list->setWrapping(true);
            m_list->setResizeMode(QListView::Adjust);
            // Each column cell is the view's width less 4, divided by the column count capped at
            // 256, and is at least 8 wide: width 204 with 2 columns gives 100.
            const int w = std::max(8, static_cast<int>((width() - 4) / std::min<std::int64_t>(columns, 256)));
            m_list->setGridSize(QSize(w, QFontMetrics(viewFont()).height() + 2));
        } else {
            m_list->setFlow(QListView::TopToBottom);
            m_list->setWrapping(false);
            m_list->setGridSize(QSize());
        }
        m_list->setFrameShape(ident("BorderStyle") == "bsNone" ? QFrame::NoFrame : QFrame::StyledPanel);
        const std::int64_t index = integer("ItemIndex");
        // An ItemIndex outside the rows clears the selection instead of selecting a row.
        const QModelIndex want =
            index >= 0 && index < items.size() ? m_model->index(static_cast<int>(index)) : QModelIndex();
        if (m_list->currentIndex() != want) {
            if (want.isValid())
                m_list->setCurrentIndex(want);
            else
                m_list->selectionModel()->clear();
        }
        styleInner(m_list, controlColor(classic::window()), fontColor());
        // The guard stays raised through styling as well.
        m_updating = false;
    }

private:
    QListView* m_list;
    QStringListModel* m_model;
    bool m_updating = false;
};

class ComboBoxView : public InnerView {
public:
    ComboBoxView(vcl::Component& c, FormView& f, QWidget* parent) : InnerView(c, &f, parent)
    {
        m_combo = new QComboBox(this);
        m_model = new QStringListModel(this);
        m_combo->setModel(m_model);
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        adopt(m_combo);
        setReportsOwnClick(true);
        // activated fires only for user choices. Both ItemIndex and Text are written, then Click
        // and Select are reported in that order.
        QObject::connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            if (m_updating || !isRun())
                return;
            writeInteger("ItemIndex", index);
            writeText("Text", m_combo->itemText(index));
            report(ViewEvent::Click);
            report(ViewEvent::Select);
        });
        QObject::connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& t) {
            // Only typing counts. The line edit's modified flag is set by user edits and cleared
            // by programmatic text, so setEditText from refresh is filtered out.
            if (m_updating || !isRun() || !m_combo->lineEdit() || !m_combo->lineEdit()->isModified())
                return;
            writeText("Text", t);
            report(ViewEvent::Change);
        });
    }

    void refresh() override
    {
        applyCommon(text("Text"));
        m_updating = true;
        QStringList items = toQStrings(component().strings("Items"));
        if (boolean("Sorted"))
            items.sort(Qt::CaseInsensitive);
        if (m_model->stringList() != items)
            m_model->setStringList(items);
        const std::string style = ident("Style");
        // csDropDown and csSimple have an edit field; other styles only pick from the list.
        const bool editable = style == "csDropDown" || style == "csSimple";
        if (m_combo->isEditable() != editable) {
            m_combo->setEditable(editable);
            // Making the combo editable creates a new line edit, which is watched as soon as it
            // appears.
            if (editable)
                watch(m_combo->lineEdit());
        }
        const std::int64_t index = integer("ItemIndex");
        // An out-of-range ItemIndex shows no item.
        m_combo->setCurrentIndex(index >= 0 && index < items.size() ? static_cast<int>(index) : -1);
        if (editable) {
            // The edit shows Text; a combo box given only an item index shows that item.
            QString t = text("Text");
            if (t.isEmpty() && index >= 0 && index < items.size())
                t = items[static_cast<qsizetype>(index)];
            if (m_combo->currentText() != t)
                m_combo->setEditText(t);
            const std::int64_t max = integer("MaxLength");
            // MaxLength follows the edit's rule: any value outside 1 to 32766 becomes 32767.
            m_combo->lineEdit()->setMaxLength(max > 0 && max < 32767 ? static_cast<int>(max) : 32767);
        }
        m_combo->setMaxVisibleItems(
            static_cast<int>(std::clamp<std::int64_t>(integer("DropDownCount"), 1, 100)));
        styleInner(m_combo, controlColor(classic::window()), fontColor());
        m_updating = false;
    }

private:
    QComboBox* m_combo;
    QStringListModel* m_model;
    bool m_updating = false;
};

} // namespace

// Each factory creates the view for one component on the given form, with p as its Qt parent.
ComponentView* makeLabelView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new LabelView(c, f, p);
}
ComponentView* makeEditView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new EditView(c, f, p);
}
ComponentView* makeMemoView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new MemoView(c, f, p);
}
ComponentView* makeRichEditView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new RichEditView(c, f, p);
}
ComponentView* makeButtonView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ButtonView(c, f, p);
}
ComponentView* makeCheckBoxView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new CheckBoxView(c, f, p);
}
ComponentView* makeRadioButtonView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new RadioButtonView(c, f, p);
}
ComponentView* makeListBoxView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ListBoxView(c, f, p);
}
ComponentView* makeComboBoxView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ComboBoxView(c, f, p);
}

} // namespace components
