// The inspector's options, their settings and their dialog.
#include "designer/inspector/inspector_options.h"

#include "components/view_look.h"
#include "platform/settings.h"
#include "tools/tools_ui.h"
#include "vcl/class_registry.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace designer::inspector {

namespace st = platform::settings::inspector;

namespace {

// The value goes through int32 and is sign-extended to 64 bits, so it equals what stored() returns
// for it.
constexpr std::int64_t kWindowText = static_cast<std::int32_t>(0xFF000008u);

// Keeps the low 32 bits and reads them as a signed int, so a colour with the top bit set becomes
// negative. kWindowText comes back unchanged.
int stored(std::int64_t color)
{
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(color)));
}

// Draws a 16x12 icon: a rectangle with a black outline, filled with the colour as paintColor
// resolves it.
QIcon swatch(std::int64_t color)
{
    QPixmap pm(16, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(paintColor(color));
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

} // namespace

InspectorOptions InspectorOptions::defaults()
{
    InspectorOptions o;
    o.nameColor = kWindowText;
    o.referenceColor = 0x000080;
    o.referenceChildColor = 0x008000;
    o.valueColor = 0x800000;
    o.eventColor = 0x0000FF;
    o.readOnly = false;
    o.syncSplitters = true;
    o.expandInline = true;
    return o;
}

// Each colour reads its setting with the current value as the fallback, so this is meant to follow
// defaults(). ReadOnly and SyncSplitters use their settings' own defaults.
void InspectorOptions::read()
{
    referenceColor = st::ComponentRefColor.read(stored(referenceColor));
    referenceChildColor = st::ComponentRefChildColor.read(stored(referenceChildColor));
    valueColor = st::ValuesColor.read(stored(valueColor));
    nameColor = st::FontColor1.read(stored(nameColor));
    eventColor = st::FontColor2.read(stored(eventColor));
    readOnly = st::ReadOnly.read();
    expandInline = st::ExpandComponentRefs.read(expandInline);
    syncSplitters = st::SyncSplitters.read();
}

// Writes the same eight settings that read() reads, with colours narrowed by stored().
void InspectorOptions::write() const
{
    st::ComponentRefColor.write(stored(referenceColor));
    st::ComponentRefChildColor.write(stored(referenceChildColor));
    st::ValuesColor.write(stored(valueColor));
    st::FontColor1.write(stored(nameColor));
    st::FontColor2.write(stored(eventColor));
    st::ReadOnly.write(readOnly);
    st::ExpandComponentRefs.write(expandInline);
    st::SyncSplitters.write(syncSplitters);
}

QColor paintColor(std::int64_t color)
{
    return components::toQColor(color, components::classic::windowText());
}

namespace {

// Relative luminance after sRGB linearisation of each channel, in the WCAG form.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio from 1 (same luminance) to 21 (black on white).
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Returns the text colour unchanged when either colour is invalid or the contrast is already at
// least 3.
QColor readableOn(const QColor& text, const QColor& background)
{
    constexpr double kEnough = 3.0;
    if (!text.isValid() || !background.isValid() || contrast(text, background) >= kEnough)
        return text;
    // Dark backgrounds pull the text toward white, others toward black. The mix tries t = 0.15,
    // 0.30 … 0.90 and keeps the first mix that reaches the threshold, else falls back to pure
    // white or black.
    const QColor target = luminance(background) < 0.35 ? QColor(Qt::white) : QColor(Qt::black);
    for (double t = 0.15; t < 1.0; t += 0.15) {
        const QColor mixed = QColor::fromRgbF(text.redF() + (target.redF() - text.redF()) * t,
                                              text.greenF() + (target.greenF() - text.greenF()) * t,
                                              text.blueF() + (target.blueF() - text.blueF()) * t);
        if (contrast(mixed, background) >= kEnough)
            return mixed;
    }
    return target;
}

// ---- ColorBox ---------------------------------------------------------------------------------------

ColorBox::ColorBox(ColorChooser chooser, QWidget* parent) : QComboBox(parent), m_chooser(std::move(chooser))
{
    // One item per colour identifier, each carrying its value as qint64. A last "Custom..." item
    // carries no data.
    for (const vcl::IdentEntry& e : vcl::colorIdents())
        addItem(swatch(e.value), QString::fromLatin1(e.name.data(), static_cast<int>(e.name.size())),
                QVariant::fromValue<qint64>(e.value));
    addItem(tools::text("SCUSTOMCOLOR", "Custom..."));
    setMaxVisibleItems(20);
    connect(this, &QComboBox::activated, this, &ColorBox::picked);
}

// The item text is "$" followed by 8 hex digits of the low 32 bits. The custom item is inserted
// once, just before "Custom...", and is then overwritten by later custom colours.
void ColorBox::addCustom(std::int64_t color)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    if (m_customIndex < 0) {
        m_customIndex = count() - 1;
        insertItem(m_customIndex, QString());
    }
    setItemText(m_customIndex, QString::fromLatin1(text));
    setItemIcon(m_customIndex, swatch(color));
    setItemData(m_customIndex, QVariant::fromValue<qint64>(color));
}

// findData returns the first item with this value, so a named colour is preferred over the custom
// item.
void ColorBox::setColor(std::int64_t color)
{
    m_color = color;
    const int at = findData(QVariant::fromValue<qint64>(color));
    if (at >= 0) {
        setCurrentIndex(at);
        return;
    }
    addCustom(color);
    setCurrentIndex(m_customIndex);
}

void ColorBox::picked(int index)
{
    // The last item is "Custom..." and it opens the chooser on the current colour.
    if (index == count() - 1) { // "Custom..."
        QColor chosen = paintColor(m_color);
        if (m_chooser && m_chooser(chosen)) {
            // Stored colours are BGR.
            setColor(static_cast<std::int64_t>(chosen.red()) | (chosen.green() << 8) | (chosen.blue() << 16));
            emit colorChanged(m_color);
        } else {
            // On cancel the previous colour's item is selected again, since activating "Custom..."
            // had moved the selection. No signal is emitted.
            setColor(m_color);
        }
        return;
    }
    m_color = itemData(index).value<qint64>();
    emit colorChanged(m_color);
}

// ---- TInspectorOptions ------------------------------------------------------------------------------

TInspectorOptions::TInspectorOptions(ColorBox::ColorChooser chooser, QWidget* parent) : QDialog(parent)
{
    setObjectName("InspectorOptions");
    setWindowTitle(tools::text("SOBJINSPOPT"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");
    auto* page = new QWidget(pages);
    page->setObjectName("TabSheet1");
    pages->addTab(page, "Object Inspector");
    auto* pageLayout = new QVBoxLayout(page);

    auto* colors = new QGroupBox("Colors", page);
    colors->setObjectName("GroupBox1");
    auto* form = new QFormLayout(colors);
    // Each box gets its own copy of the chooser. The label is its buddy, so the label's mnemonic
    // focuses the box.
    auto addBox = [&](const char* name, const char* label, const char* accessible) {
        auto* box = new ColorBox(chooser, colors);
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        auto* caption = new QLabel(label, colors);
        caption->setObjectName(QString(name) + "Label");
        caption->setBuddy(box);
        form->addRow(caption, box);
        return box;
    };
    m_name = addBox("NameColor", "&Name:", "Name color");
    m_reference = addBox("RefColor", "&References:", "References color");
    m_subProperty = addBox("SubPropColor", "&SubProperties:", "SubProperties color");
    m_value = addBox("ValueColor", "&Value:", "Value color");
    m_event = addBox("EventColor", "&Event present:", "Event present color");
    pageLayout->addWidget(colors);

    auto* flags = new QGroupBox("Options", page);
    flags->setObjectName("GroupBox2");
    auto* flagLayout = new QVBoxLayout(flags);
    m_readOnly = new QCheckBox("Show &read only properties", flags);
    m_readOnly->setObjectName("ReadOnlyCheck");
    m_sync = new QCheckBox("S&ynchronize splitters", flags);
    m_sync->setObjectName("SyncCheck");
    m_expand = new QCheckBox("E&xpand inline", flags);
    m_expand->setObjectName("ExpandCheck");
    for (QCheckBox* c : {m_readOnly, m_sync, m_expand})
        flagLayout->addWidget(c);
    pageLayout->addWidget(flags);
    layout->addWidget(pages);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* def = buttons->addButton(tools::text("SSETDEFAULT"), QDialogButtonBox::ResetRole);
    def->setObjectName("DefaultBtn");
    // Not auto-default, so Enter triggers OK rather than the reset button.
    def->setAutoDefault(false);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OkBtn");
    ok->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("CancelBtn");
    // This only resets the widgets. Nothing is saved until the caller reads options().
    connect(def, &QPushButton::clicked, this, &TInspectorOptions::setDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog opens showing the defaults; the caller passes the real options through
    // setOptions.
    setOptions(InspectorOptions::defaults());
}

void TInspectorOptions::setOptions(const InspectorOptions& o)
{
    m_name->setColor(o.nameColor);
    m_reference->setColor(o.referenceColor);
    m_subProperty->setColor(o.referenceChildColor);
    m_value->setColor(o.valueColor);
    m_event->setColor(o.eventColor);
    m_readOnly->setChecked(o.readOnly);
    m_sync->setChecked(o.syncSplitters);
    m_expand->setChecked(o.expandInline);
}

InspectorOptions TInspectorOptions::options() const
{
    InspectorOptions o = InspectorOptions::defaults();
    o.nameColor = m_name->color();
    o.referenceColor = m_reference->color();
    o.referenceChildColor = m_subProperty->color();
    o.valueColor = m_value->color();
    o.eventColor = m_event->color();
    o.readOnly = m_readOnly->isChecked();
    o.syncSplitters = m_sync->isChecked();
    o.expandInline = m_expand->isChecked();
    return o;
}

void TInspectorOptions::setDefaults()
{
    setOptions(InspectorOptions::defaults());
}

} // namespace designer::inspector
