// What a screen reader sees of the designer's surface: the surface as a pane named "Form designer"
// whose children are the form's components, each with a role after its class, the name
// "Button1: TButton", its rectangle on the screen, and the states selectable, selected and (for
// selection index 0 while the surface has the keyboard) focused. Each child's default action
// selects it.
#pragma once

namespace designer {

// Installs the accessibility factory of DesignSurface (once per process).
void installSurfaceAccessibility();

} // namespace designer
