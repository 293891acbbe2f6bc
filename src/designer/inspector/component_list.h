// The component list above the inspector's pages: the design form and every component it owns,
// sorted by name, each drawn with its palette picture (with "Draw Images"), its name and its class
// name in grey, and a silver line below it (with "Draw Separator"). With several components selected
// it shows "%s items selected." and no item.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

namespace vcl {
class Component;
}

namespace designer::inspector {

class ComponentListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setDrawing(bool images, bool separator);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_images = true;
    bool m_separator = true;
};

class ComponentList : public QComboBox {
    Q_OBJECT
public:
    explicit ComponentList(QWidget* parent = nullptr);

    // The form and its components (none: an empty list).
    void fill(vcl::Component* form);
    // Selects a component's item (nullptr: no item, with `placeholder` shown instead).
    void showComponent(const vcl::Component* component, const QString& placeholder = {});
    vcl::Component* componentAt(int index) const;
    int indexOf(const vcl::Component* component) const;

    void setDrawImages(bool on);
    void setDrawSeparator(bool on);
    bool drawImages() const { return m_images; }
    bool drawSeparator() const { return m_separator; }

    // Asked when the drop-down opens: while it answers true (a test run), the list is emptied first.
    void setBlocked(std::function<bool()> blocked) { m_blocked = std::move(blocked); }

    void showPopup() override;

signals:
    // The user chose an item.
    void componentChosen(vcl::Component* component);

private:
    ComponentListDelegate* m_delegate;
    bool m_images = true;
    bool m_separator = true;
    std::function<bool()> m_blocked;
};

} // namespace designer::inspector
