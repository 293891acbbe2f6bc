// The run-mode view of a component, for the bindings whose objects show something inside it (the
// video of a media player, the page of a web browser). Nothing when the form has no views (a run
// without windows, as in tests of the bindings alone).
#pragma once

class QWidget;

namespace vcl {
class Component;
}

namespace player {

QWidget* liveViewOf(const vcl::Component& component);

// Keeps `child` covering the whole of `view` as the view is resized.
void fillView(QWidget* view, QWidget* child);

} // namespace player
