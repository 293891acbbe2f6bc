// The inspector's options (five colours and three flags), kept in the settings section "Inspector",
// and the dialog that edits them (TInspectorOptions, "Object Inspector Options").
//
// Colours are colour values as forms store them (BGR, or a system colour such as clWindowText), so
// the settings keep the values other versions of the studio wrote.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <cstdint>
#include <functional>

class QCheckBox;

namespace designer::inspector {

struct InspectorOptions {
    std::int64_t nameColor;           // "Name:": property names, events without handler
    std::int64_t referenceColor;      // "References:": component reference rows
    std::int64_t referenceChildColor; // "SubProperties:": rows of an expanded reference
    std::int64_t valueColor;          // "Value:": the value column of both pages
    std::int64_t eventColor;          // "Event present:": events that have a handler
    bool readOnly = false;            // "Show read only properties"
    bool syncSplitters = true;        // "Synchronize splitters"
    bool expandInline = true;         // "Expand inline": component references expand in place

    // The values of "Set Default".
    static InspectorOptions defaults();
    // The stored options, each missing one taking this object's value.
    void read();
    void write() const;

    bool operator==(const InspectorOptions&) const = default;
};

// A colour value as the inspector paints it.
QColor paintColor(std::int64_t color);
// `text` where it reads on `background`; else the same hue lightened or darkened until it does (a
// navy value colour on a dark theme).
QColor readableOn(const QColor& text, const QColor& background);

// A drop-down of the named colours (standard, extended and system colours, each with its swatch and
// name), followed by "Custom..." which asks for any colour.
class ColorBox : public QComboBox {
    Q_OBJECT
public:
    using ColorChooser = std::function<bool(QColor&)>;
    explicit ColorBox(ColorChooser chooser, QWidget* parent = nullptr);

    std::int64_t color() const { return m_color; }
    void setColor(std::int64_t color);

signals:
    void colorChanged(std::int64_t color);

private:
    void picked(int index);
    void addCustom(std::int64_t color);

    ColorChooser m_chooser;
    std::int64_t m_color = 0;
    int m_customIndex = -1; // the entry of a colour without a name, -1 while there is none
};

class TInspectorOptions : public QDialog {
    Q_OBJECT
public:
    explicit TInspectorOptions(ColorBox::ColorChooser chooser, QWidget* parent = nullptr);

    void setOptions(const InspectorOptions& options);
    InspectorOptions options() const;
    // "Set &Default": the default values into the controls, without closing.
    void setDefaults();

    ColorBox* nameBox() const { return m_name; }
    ColorBox* referenceBox() const { return m_reference; }
    ColorBox* subPropertyBox() const { return m_subProperty; }
    ColorBox* valueBox() const { return m_value; }
    ColorBox* eventBox() const { return m_event; }
    QCheckBox* readOnlyCheck() const { return m_readOnly; }
    QCheckBox* syncCheck() const { return m_sync; }
    QCheckBox* expandCheck() const { return m_expand; }

private:
    ColorBox *m_name, *m_reference, *m_subProperty, *m_value, *m_event;
    QCheckBox *m_readOnly, *m_sync, *m_expand;
};

} // namespace designer::inspector
