// Member rows that many control classes of the standard units publish alike: the drag properties,
// the drag events and the mouse events. The tables splice them in where a class publishes them, so
// the rows are written once for every unit that uses them.
#pragma once

#include "script/decl.h"

#define LMB_DRAG_PROPS                                                                                       \
    ::script::decl::prop("DragCursor", "TCursor"), ::script::decl::prop("DragKind", "TDragKind"),            \
        ::script::decl::prop("DragMode", "TDragMode")
#define LMB_DRAG_EVENTS                                                                                      \
    ::script::decl::prop("OnDragDrop", "TDragDropEvent"),                                                    \
        ::script::decl::prop("OnDragOver", "TDragOverEvent"),                                                \
        ::script::decl::prop("OnEndDock", "TEndDragEvent"),                                                  \
        ::script::decl::prop("OnEndDrag", "TEndDragEvent"),                                                  \
        ::script::decl::prop("OnStartDrag", "TStartDragEvent")
#define LMB_MOUSE_EVENTS                                                                                     \
    ::script::decl::prop("OnMouseDown", "TMouseEvent"),                                                      \
        ::script::decl::prop("OnMouseMove", "TMouseMoveEvent"),                                              \
        ::script::decl::prop("OnMouseUp", "TMouseEvent")
