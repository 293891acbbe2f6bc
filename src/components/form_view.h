// The view of a whole form: the form's client area with a view for every component on it, kept in
// step with the model.
//
// Built from a TForm component (the model keeps owning it; it must outlive the view). Child controls
// get their views inside their parents' views, in stacking order; in design mode the non-visual
// components are shown as tiles at their design position and hidden controls are shown, in run mode
// hidden controls and tiles are not.
//
// The form view observes the model: a property change goes to the one view that shows it (and to the
// views whose font or colour follow it), geometry changes lay out the parent again, insertions,
// removals and re-parenting add, drop or move views. Layout follows the class library: Align in the
// order top, bottom, left, right, client inside the parent's client area, Anchors on a parent's
// resize, AutoSize, Constraints. Bounds that layout changes are written back into the model, so the
// model's Left/Top/Width/Height always say where a control is.
//
// Coordinates: model units are the form's pixels as stored; the view shows them multiplied by
// scale(), 96 / PixelsPerInch for a Scaled form made at another resolution, else 1. "Form
// coordinates" below are pixels of this widget.
//
// For the designer: viewOf, componentAt, containerAt and componentRect find components by point and
// places by component; geometry changes go through the model, never through the widgets.
#pragma once

#include "components/component_view.h"
#include "vcl/component.h"

#include <QHash>
#include <QImage>
#include <QRegion>
#include <vector>

namespace components {

class FormView : public ComponentView, private vcl::ComponentObserver {
    Q_OBJECT
public:
    // `form` must be a TForm (or descendant) and outlive the view.
    FormView(vcl::Component& form, ViewMode mode, QWidget* parent = nullptr);
    ~FormView() override;

    ViewMode viewMode() const { return m_mode; }
    double scale() const { return m_scale; }

    // Run mode: where the controls' events go (none by default). Not owned.
    void setEventSink(ViewEventSink* sink) { m_sink = sink; }
    ViewEventSink* eventSink() const { return m_sink; }

    // ---- lookups ----
    ComponentView* viewOf(const vcl::Component& component) const;
    // The topmost component whose view covers `formPos` (controls and, in design mode, tiles); the
    // form itself when no control does, nullptr outside the form.
    vcl::Component* componentAt(const QPoint& formPos) const;
    // The innermost component under `formPos` that can hold controls (the form when none).
    vcl::Component* containerAt(const QPoint& formPos) const;
    // A component's rectangle in form coordinates (empty when it has no view).
    QRect componentRect(const vcl::Component& component) const;
    // The form's client size in pixels.
    QSize clientSize() const;

    // Lays out every control again from the model.
    void relayout();
    // The form drawn as it is now (client area, device pixel ratio 1).
    QImage snapshot();
    // Run mode: the outline a shaped-form component gives the form (empty: the whole rectangle). A
    // run-mode form view that is a window of its own takes it as its mask.
    QRegion shapeRegion() const;

    void refresh() override;
    void propertyChanged(std::string_view path) override;
    QRect alignRect(QSize clientSize) const override;

    // Called by a view that goes away.
    void forgetView(ComponentView& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // vcl::ComponentObserver
    void propertyChanged(vcl::Component& component, std::string_view path) override;
    void componentInserted(vcl::Component& component) override;
    void componentRemoving(vcl::Component& component) override;
    void componentRenamed(vcl::Component& component, const std::string& oldName) override;
    void controlsChanged(vcl::Component& parent) override;

    void buildChildren(vcl::Component& parent);
    ComponentView* ensureView(vcl::Component& component);
    void syncChildren(vcl::Component& parent);
    void placeTiles();
    void layoutChildren(ComponentView& container);
    void resizeToModel();
    void followParent(vcl::Component& component, std::string_view path);
    void applyTabOrder();
    bool showsComponent(const vcl::Component& component) const;
    vcl::Component* hit(const QPoint& formPos, bool containersOnly) const;

    ViewMode m_mode;
    double m_scale = 1.0;
    ViewEventSink* m_sink = nullptr;
    QHash<const vcl::Component*, ComponentView*> m_views;
    int m_writingLayout = 0; // >0 while layout writes bounds into the model
    bool m_destroying = false;
};

} // namespace components
