// Colours, fonts and the shared style of the views.
#include "components/view_look.h"

#include "vcl/component.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace components {
namespace {

// The classic scheme, by system colour index (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30), as RGB.
constexpr std::uint32_t kSystemColors[31] = {
    0xD4D0C8, // 0 scroll bar
    0x3A6EA5, // 1 desktop background
    0x0A246A, // 2 active caption
    0x808080, // 3 inactive caption
    0xD4D0C8, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xD4D0C8, // 10 active border
    0xD4D0C8, // 11 inactive border
    0x808080, // 12 application work space
    0x0A246A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xD4D0C8, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xD4D0C8, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3D dark shadow
    0xD4D0C8, // 22 3D light
    0x000000, // 23 tooltip text
    0xFFFFE1, // 24 tooltip background
    0xB5B5B5, // 25 (unused)
    0x0000FF, // 26 hot-tracked item
    0xA6CAF0, // 27 active caption gradient
    0xC0C0C0, // 28 inactive caption gradient
    0x0A246A, // 29 menu highlight
    0xD4D0C8, // 30 menu bar
};

// Unpacks a 0xRRGGBB value with red in the high byte, so 0x123456 gives (0x12, 0x34, 0x56). This
// byte order is the reverse of the stored colours that toQColor decodes.
QColor rgb(std::uint32_t v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Families that stand in for the ones forms name: metric-compatible ones first, then the nearest
// in width. Keys in lower case.
const QHash<QString, QStringList>& fallbacks()
{
    // resolveFontFamily tries each list in order after the wanted family itself turns out to be
    // missing. Keys must stay lower case, because the lookup uses the lowered, trimmed name.
    static const QHash<QString, QStringList> table = {
        {"arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"helvetica", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"microsoft sans serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"ms shell dlg", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"ms shell dlg 2", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"tahoma", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"segoe ui", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"arial narrow", {"Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans Condensed"}},
        {"verdana", {"DejaVu Sans", "Liberation Sans"}},
        {"trebuchet ms", {"DejaVu Sans", "Liberation Sans"}},
        {"times new roman", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
        {"times", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
        {"ms serif", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
        {"georgia", {"DejaVu Serif", "Liberation Serif"}},
        {"courier new", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
        {"courier", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
        {"fixedsys", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"lucida console", {"DejaVu Sans Mono", "Liberation Mono"}},
        {"consolas", {"DejaVu Sans Mono", "Liberation Mono"}},
    };
    return table;
}

// Compares against every installed family without regard to case and caches the answer per lowered
// name, so the font database is scanned once per distinct name. A cached false stays for the rest
// of the run.
bool installed(const QString& family)
{
    static QHash<QString, bool> cache;
    const QString key = family.toLower();
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    bool found = false;
    for (const QString& f : QFontDatabase::families())
        if (f.compare(family, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    cache.insert(key, found);
    return found;
}

// Used both when a font's Height is 0 and when a control has no Font at all; the minus sign makes
// it a character height.
constexpr int kDefaultHeight = -11; // 8 points at 96 pixels per inch
// Bounds the pixel size, both for the height read from the form and for the scaled result.
constexpr int kMaxPixelSize = 1000;

} // namespace

// Indices outside 0..30 fall back to the button face colour at index 15.
QColor systemColor(int index)
{
    if (index < 0 || index > 30)
        return rgb(kSystemColors[15]);
    return rgb(kSystemColors[index]);
}

// The two special values are checked first. A high byte of 0xFF or 0x80 marks a system colour with
// its index in the low byte: 0x80000005 gives systemColor(5). Any other value is a colour with red
// in the low byte.
QColor toQColor(std::int64_t color, const QColor& defaultColor)
{
    if (color == kColorNone)
        return QColor(Qt::transparent);
    if (color == kColorDefault)
        return defaultColor;
    // From here on only the low 32 bits of the 64-bit value take part.
    const auto v = static_cast<std::uint32_t>(color);
    const std::uint32_t high = v >> 24;
    if (high == 0xFF || high == 0x80)
        return systemColor(static_cast<int>(v & 0xFF));
    // Bytes: red, green, blue from the low end; the high byte (palette-relative flags) is ignored.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

namespace classic {
// These are fixed slots of the classic scheme, named so that views need not repeat the indices.
QColor btnFace()
{
    return systemColor(15);
}
QColor btnShadow()
{
    return systemColor(16);
}
QColor btnHighlight()
{
    return systemColor(20);
}
QColor darkShadow()
{
    return systemColor(21);
}
QColor light3d()
{
    return systemColor(22);
}
QColor window()
{
    return systemColor(5);
}
QColor windowText()
{
    return systemColor(8);
}
QColor grayText()
{
    return systemColor(17);
}
QColor highlight()
{
    return systemColor(13);
}
QColor highlightText()
{
    return systemColor(14);
}
} // namespace classic

// All three colour groups get the same colours, so an inactive window looks like an active one;
// only the disabled group turns its text to grey text. Window and Base come from the arguments,
// while Button is always the button face.
QPalette classicPalette(const QColor& face, const QColor& base, const QColor& text)
{
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::Button, classic::btnFace());
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, base);
        p.setColor(group, QPalette::Light, classic::btnHighlight());
        p.setColor(group, QPalette::Midlight, classic::light3d());
        p.setColor(group, QPalette::Mid, classic::btnShadow());
        p.setColor(group, QPalette::Dark, classic::btnShadow());
        p.setColor(group, QPalette::Shadow, classic::darkShadow());
        p.setColor(group, QPalette::Highlight, classic::highlight());
        p.setColor(group, QPalette::HighlightedText, classic::highlightText());
        p.setColor(group, QPalette::ToolTipBase, systemColor(24));
        p.setColor(group, QPalette::ToolTipText, systemColor(23));
        const QColor t = group == QPalette::Disabled ? classic::grayText() : text;
        p.setColor(group, QPalette::WindowText, t);
        p.setColor(group, QPalette::Text, t);
        p.setColor(group, QPalette::ButtonText, t);
        // Placeholder text stays grey in every group, whatever `text` is.
        p.setColor(group, QPalette::PlaceholderText, classic::grayText());
    }
    return p;
}

// Returns the name itself if it is installed, else the first installed fallback, else Qt's default
// family. An empty or blank name counts as MS Sans Serif. Results are cached per lowered, trimmed
// name, so each name is resolved only once.
QString resolveFontFamily(const QString& name)
{
    const QString wanted = name.trimmed().isEmpty() ? QStringLiteral("MS Sans Serif") : name.trimmed();
    static QHash<QString, QString> cache;
    const QString key = wanted.toLower();
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QString family;
    if (installed(wanted)) {
        family = wanted;
    } else {
        QStringList candidates = fallbacks().value(key);
        // These are appended even for names without a table entry, so an unknown family still ends
        // at a sans family when one is installed.
        candidates << "Liberation Sans"
                   << "DejaVu Sans";
        for (const QString& c : candidates)
            if (installed(c)) {
                family = c;
                break;
            }
        // Nothing in the list is installed; a default-constructed QFont carries the application's
        // default family.
        if (family.isEmpty())
            family = QFont().family();
    }
    cache.insert(key, family);
    return family;
}

// Reads Name, Height and Style through the owner's property values. A property the font class
// lacks reads as an empty Value, so a missing Height counts as 0 and takes the default. A negative
// Height is a character height in pixels; a positive one is a cell height.
QFont fontFromObject(const vcl::Component& owner, const vcl::Persistent& font, double scale)
{
    const vcl::ClassInfo& cls = font.classInfo();
    auto value = [&](const char* name) -> vcl::Value {
        const vcl::PropInfo* p = cls.findProperty(name);
        return p ? owner.propertyValue(font, *p) : vcl::Value{};
    };
    QFont f(resolveFontFamily(QString::fromStdString(value("Name").text)));
    std::int64_t height = value("Height").integer;
    if (height == 0)
        height = kDefaultHeight;
    double pixels = 0;
    if (height < 0) {
        // The height is clamped at -1000 before negation, so a Height of -5000 gives 1000 pixels.
        pixels = -static_cast<double>(std::max<std::int64_t>(height, -kMaxPixelSize));
    } else {
        // A cell height: the character height is what is left without the internal leading.
        const double cell = static_cast<double>(std::min<std::int64_t>(height, kMaxPixelSize));
        // Measures the family at 100 pixels to find what share of the line height the character
        // takes. If 100 pixels give a height of 117, a Height of 13 becomes 13 × 100 / 117 ≈ 11.1
        // pixels. The ratio 0.85 is used when the metrics report no height.
        QFont probe = f;
        probe.setPixelSize(100);
        const QFontMetricsF fm(probe);
        const double ratio = fm.height() > 0 ? 100.0 / fm.height() : 0.85;
        pixels = cell * ratio;
    }
    // Scaling comes after the conversion, and the result is clamped to 1..1000, so the pixel size
    // is never zero or negative. For example, -11 at scale 1.5 gives lround(16.5) = 17.
    f.setPixelSize(std::clamp(static_cast<int>(std::lround(pixels * scale)), 1, kMaxPixelSize));
    // Style is a set; unknown elements are ignored, so its flags only add to the plain font.
    for (const std::string& s : value("Style").elements) {
        if (s == "fsBold")
            f.setBold(true);
        else if (s == "fsItalic")
            f.setItalic(true);
        else if (s == "fsUnderline")
            f.setUnderline(true);
        else if (s == "fsStrikeOut")
            f.setStrikeOut(true);
    }
    return f;
}

// A control without a class-typed Font property gets the default family at 11 pixels times scale,
// and at least 1 pixel.
QFont controlFont(const vcl::Component& c, double scale)
{
    const vcl::PropInfo* p = c.classInfo().findProperty("Font");
    if (!p || p->type->kind != vcl::TypeKind::Class) {
        QFont f(resolveFontFamily(QString()));
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(-kDefaultHeight * scale))));
        return f;
    }
    const vcl::Persistent& font = c.object("Font");
    // The font's properties are read through the component that owns the font object when it has
    // one, and through the control itself otherwise.
    const vcl::Component* holder = font.owningComponent();
    return fontFromObject(holder ? *holder : c, font, scale);
}

// Without a Font property the colour is window text; a Font.Color holding the default value also
// maps to window text.
QColor controlFontColor(const vcl::Component& c)
{
    if (!c.classInfo().findProperty("Font"))
        return classic::windowText();
    return toQColor(c.integer("Font.Color"), classic::windowText());
}

// The style is created once, on first use, and kept for the whole run. It is null if the Fusion
// style cannot be created, and applyViewStyle then does nothing.
QStyle* viewStyle()
{
    static QStyle* style = [] {
        QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"));
        return s;
    }();
    return style;
}

void applyViewStyle(QWidget* w)
{
    QStyle* s = viewStyle();
    if (!s || !w)
        return;
    // Checking first means repeated calls leave widgets that already use the style untouched.
    if (w->style() != s)
        w->setStyle(s);
    // Only children that exist at the time of the call are covered; widgets added later need
    // another call.
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child->style() != s)
            child->setStyle(s);
}

// An ampersand is dropped and the character after it kept as is, so "&File" gives "File" and "&&"
// gives one "&". A lone trailing ampersand is dropped.
QString stripAccelerators(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            out += caption[++i];
            continue;
        }
        if (caption[i] != QLatin1Char('&'))
            out += caption[i];
    }
    return out;
}

} // namespace components
