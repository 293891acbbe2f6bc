// Containers: panels (and the media panel built on them), group boxes, radio groups, notebooks and
// their pages. Each gives its children the client area the class library gives them: inside the
// border and the bevels for Align, below the caption of a group box.
#include "components/form_view.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace components {
namespace {

// A radio button of a group answers a click anywhere on its area, as the class library's do.
class GroupButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // Widens the hit test from the indicator and label to the whole button rectangle, so a click
    // in the empty space right of a short item still selects it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Rounds a scaled model measure to the nearest whole pixel; std::lround rounds halves away from
// zero, so 2.5 becomes 3.
int px(double v)
{
    return static_cast<int>(std::lround(v));
}

// ---------------------------------------------------------------------------------------------------
// Panels

class PanelView : public ComponentView {
public:
    PanelView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        // watch(this) reports the panel's own mouse, key and focus events in run mode and makes it
        // inert in design mode.
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        // The accessible name is the caption with its accelerator marks removed, so a screen
        // reader is not given the marker characters.
        applyCommon(stripAccelerators(text("Caption")));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    QMargins nonClientMargins() const override
    {
        // Only a single border takes room outside the client area: two units per side with Ctl3D,
        // else one, so a 100-wide panel with bsSingle and Ctl3D gives its children a 96-wide
        // client.
        if (ident("BorderStyle") != "bsSingle")
            return {};
        const int b = boolean("Ctl3D") ? 2 : 1;
        return QMargins(b, b, b, b);
    }

    QRect alignRect(QSize client) const override
    {
        // Aligned children share the client shrunk on every side by bevelInset(); width and height
        // stop at zero when the insets are larger than the client.
        const int inset = bevelInset();
        return QRect(inset, inset, std::max(0, client.width() - 2 * inset),
                     std::max(0, client.height() - 2 * inset));
    }

protected:
    int bevelWidth() const
    {
        // BevelWidth is clamped to 1..64, so a zero or negative value still leaves a bevel one
        // unit wide and a huge one cannot swallow the panel.
        return static_cast<int>(std::clamp<std::int64_t>(integer("BevelWidth"), 1, 64));
    }
    int bevelInset() const
    {
        // BorderWidth is clamped to 0..1000, and each bevel that is not bvNone adds its width:
        // BorderWidth 4, BevelOuter bvRaised, BevelInner bvNone and BevelWidth 2 give an inset of
        // 6 on each side.
        int inset = static_cast<int>(std::clamp<std::int64_t>(integer("BorderWidth"), 0, 1000));
        if (ident("BevelOuter") != "bvNone")
            inset += bevelWidth();
        if (ident("BevelInner") != "bvNone")
            inset += bevelWidth();
        return inset;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor face = controlColor(classic::btnFace());
        QRect r = rect();
        // The single border is drawn in pixels: drawEdge draws it with Ctl3D; without it,
        // drawFrame3D draws a one-pixel window-text frame, and the area filled afterwards is taken
        // from `frame` after that call.
        if (ident("BorderStyle") == "bsSingle") {
            if (boolean("Ctl3D")) {
                drawEdge(p, r, true);
            } else {
                QRect frame = r;
                drawFrame3D(p, frame, classic::windowText(), classic::windowText(), 1);
                r = frame;
            }
        }
        p.fillRect(r, face);
        const double k = scale();
        // The bevel width is scaled to pixels but never drops below one pixel, so a bevel stays
        // visible on a form scaled down strongly.
        const int bw = std::max(1, px(bevelWidth() * k));
        drawBevelCut(p, r, ident("BevelOuter"), bw, face);
        // The inner bevel is drawn inside the border width, scaled the same way, which matches the
        // order bevelInset() uses for the layout: outer bevel, border width, inner bevel.
        r.adjust(px(integer("BorderWidth") * k), px(integer("BorderWidth") * k),
                 -px(integer("BorderWidth") * k), -px(integer("BorderWidth") * k));
        drawBevelCut(p, r, ident("BevelInner"), bw, face);
        const QString caption = text("Caption");
        if (!caption.isEmpty()) {
            p.setFont(viewFont());
            // The caption is centred vertically on one line; only its horizontal placement comes
            // from Alignment.
            const int flags = horizontalFlag(ident("Alignment")) | Qt::AlignVCenter | Qt::TextSingleLine;
            drawCaption(p, r, caption, flags, true, isEnabled(), fontColor());
        }
    }
};

// ---------------------------------------------------------------------------------------------------
// Group boxes

class GroupBoxView : public ComponentView {
public:
    GroupBoxView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        applyCommon(stripAccelerators(text("Caption")));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }

    QRect alignRect(QSize client) const override
    {
        // The caption's height is measured in pixels of the view font and divided by scale() back
        // into model units, rounded up so the area given to children starts below the whole
        // caption.
        const int textHeight = static_cast<int>(std::ceil(QFontMetrics(viewFont()).height() / scale()));
        // The frame then takes 2 units per side with Ctl3D, else 1; a 200x100 client with a
        // 13-unit caption and Ctl3D gives children the rectangle at (2,15) sized 196x83.
        const int inset = boolean("Ctl3D") ? 2 : 1;
        QRect r(0, textHeight, client.width(), std::max(0, client.height() - textHeight));
        r.adjust(inset, inset, -inset, -inset);
        // A client smaller than the insets leaves a negative size after adjust(); it is clamped to
        // an empty rectangle at the same origin.
        if (r.width() < 0 || r.height() < 0)
            r.setSize(QSize(std::max(0, r.width()), std::max(0, r.height())));
        return r;
    }

protected:
    // The caption's height in pixels and where the frame runs.
    int captionHeight() const { return QFontMetrics(viewFont()).height(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor face = controlColor(classic::btnFace());
        p.fillRect(rect(), face);
        p.setFont(viewFont());
        const int h = captionHeight();
        // The frame starts half a caption height down, so the caption text sits across its top
        // line.
        QRect frame = rect().adjusted(0, h / 2, 0, 0);
        if (boolean("Ctl3D")) {
            // Etched: a shadow line with a highlight line inside it.
            QRect outer = frame.adjusted(0, 0, -1, -1);
            // The outer rectangle is one pixel short on the right and bottom, so the highlight
            // rectangle, shifted one pixel in, still fits inside the widget.
            p.setPen(classic::btnShadow());
            p.drawRect(outer.adjusted(0, 0, -1, -1));
            p.setPen(classic::btnHighlight());
            p.drawRect(outer.adjusted(1, 1, 0, 0));
        } else {
            p.setPen(classic::windowText());
            p.drawRect(frame.adjusted(0, 0, -1, -1));
        }
        const QString caption = text("Caption");
        if (!caption.isEmpty()) {
            const QFontMetrics fm(viewFont());
            const int w = fm.horizontalAdvance(stripAccelerators(caption));
            // The strip behind the caption starts 8 pixels in and is as wide as the stripped text
            // plus 2, but no wider than the view less 16, so it never runs past the frame's right
            // end.
            const QRect textRect(8, 0, std::min(w + 2, std::max(0, width() - 16)), h);
            p.fillRect(textRect, face);
            // The text is drawn one pixel inside the cleared strip; drawCaption gets the caption
            // with its accelerator marks, while the strip's width was measured without them.
            drawCaption(p, textRect.adjusted(1, 0, 0, 0), caption,
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, true, isEnabled(), fontColor());
        }
    }
};

// A group box with one radio button per item, in Columns columns: the buttons are laid out as the
// class library lays them out. A list of absurd length shows its first kMaxButtons items.
class RadioGroupView : public GroupBoxView {
public:
    static constexpr int kMaxButtons = 1000;

    RadioGroupView(vcl::Component& c, FormView& f, QWidget* parent) : GroupBoxView(c, f, parent)
    {
        m_group = new QButtonGroup(this);
        // The id is the button's position, and so the item index. Clicks during refresh() or in
        // design mode are ignored; otherwise ItemIndex is written back, and Click is reported only
        // when the index changed, so clicking the checked button again reports nothing.
        QObject::connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
            if (m_updating || !isRun())
                return;
            const bool changed = integer("ItemIndex") != id;
            writeInteger("ItemIndex", id);
            if (changed)
                report(ViewEvent::Click);
        });
    }

    void refresh() override
    {
        GroupBoxView::refresh();
        m_updating = true;
        // Buttons are reused across refreshes: surplus ones are deleted from the end and missing
        // ones appended with an id equal to their position, so id i always stands for item i.
        const auto items = component().strings("Items");
        const int n = static_cast<int>(std::min<std::size_t>(items.size(), kMaxButtons));
        while (static_cast<int>(m_buttons.size()) > n) {
            delete m_buttons.back();
            m_buttons.pop_back();
        }
        while (static_cast<int>(m_buttons.size()) < n) {
            auto* b = new GroupButton(this);
            m_group->addButton(b, static_cast<int>(m_buttons.size()));
            // Each new button reports its run-mode events for the radio group, and is shown
            // explicitly because the group may already be visible when it is added.
            watch(b);
            b->show();
            m_buttons.push_back(b);
        }
        for (int i = 0; i < n; ++i) {
            QRadioButton* b = m_buttons[static_cast<std::size_t>(i)];
            b->setText(QString::fromStdString(items[static_cast<std::size_t>(i)]));
            if (isDesign())
                b->setShortcut(QKeySequence()); // no accelerator reaches a design-mode control
            styleInner(b, classic::window(), fontColor());
        }
        const std::int64_t index = integer("ItemIndex");
        // Exclusivity is off while the checks are set, because an exclusive QButtonGroup does not
        // let the checked button be cleared; so an ItemIndex that matches no button (-1, or past
        // the list) leaves every button unchecked.
        m_group->setExclusive(false);
        for (int i = 0; i < n; ++i)
            m_buttons[static_cast<std::size_t>(i)]->setChecked(i == index);
        m_group->setExclusive(true);
        m_updating = false;
        // The buttons are placed again after every refresh; layoutInside() does the same after a
        // resize.
        arrange();
    }

protected:
    void layoutInside() override { arrange(); }

private:
    void arrange()
    {
        const int n = static_cast<int>(m_buttons.size());
        if (n == 0)
            return;
        const int columns = static_cast<int>(std::clamp<std::int64_t>(integer("Columns"), 1, 16));
        // Items fill each column top to bottom; perColumn is n / columns rounded up, so 5 items in
        // 2 columns give 3 per column, items 0-2 on the left and 3-4 on the right. Columns is
        // clamped to 1..16.
        const int perColumn = (n + columns - 1) / columns;
        const int textHeight = captionHeight();
        // Columns share the width less 10 pixels, and rows share the height below the caption less
        // 5. With a height of 100, a caption 13 high and 3 per column, free is 82, each button is
        // 27 high and the first starts at 14.
        const int buttonWidth = (width() - 10) / columns;
        const int free = height() - textHeight - 5;
        const int buttonHeight = std::max(0, free / perColumn);
        const int topMargin = textHeight + 1 + (free % perColumn) / 2;
        for (int i = 0; i < n; ++i) {
            QRadioButton* b = m_buttons[static_cast<std::size_t>(i)];
            // Each column starts 8 pixels in from the left, the same indent as the caption.
            b->setGeometry((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                           std::max(0, buttonWidth), buttonHeight);
        }
    }

    // Owned by this view as a Qt child; it carries the ids that map buttons to items.
    QButtonGroup* m_group;
    // Button i shows item i; the buttons are children of the view, which deletes surplus ones
    // itself.
    std::vector<QRadioButton*> m_buttons;
    // True while refresh() sets the check states, so the resulting clicks are not written back.
    bool m_updating = false;
};

// ---------------------------------------------------------------------------------------------------
// Notebooks and pages: the form's layout shows the page at PageIndex and hides the others.

class NotebookView : public ComponentView {
public:
    NotebookView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        // A notebook is named for a screen reader by its ActivePage text.
        applyCommon(text("ActivePage"));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), controlColor(classic::btnFace()));
        // In design mode, an empty notebook gets an outline so it can still be seen and picked on
        // the form.
        if (isDesign() && component().controls().empty())
            drawDesignOutline(p, rect());
    }
};

class PageView : public ComponentView {
public:
    PageView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        applyCommon(text("Caption"));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), controlColor(classic::btnFace()));
    }
};

} // namespace

// Each make function creates its view as a Qt child of `p`, for the view factory to use.
ComponentView* makePanelView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new PanelView(c, f, p);
}
ComponentView* makeGroupBoxView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new GroupBoxView(c, f, p);
}
ComponentView* makeRadioGroupView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new RadioGroupView(c, f, p);
}
ComponentView* makeNotebookView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new NotebookView(c, f, p);
}
ComponentView* makePageView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new PageView(c, f, p);
}

} // namespace components
