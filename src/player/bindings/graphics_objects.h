// Pictures as scripts hold them: the Picture of an image, the Glyph of a button, or a TBitmap,
// TPicture or TIcon a script made. A picture of a component is its model value (the stored bytes the
// form keeps), decoded when a script asks for its size or draws on it, so the views follow a
// LoadFromFile at once.
#pragma once

#include "pascal/value.h"
#include "vcl/component.h"

#include <string>

namespace player {

class Runtime;

// The picture object of a picture or graphic property of a component (one per property).
pascal::Value pictureOf(Runtime& rt, vcl::Component& component, const std::string& path,
                        const vcl::PropInfo& prop);
// A TBitmap, TPicture or TIcon of the script's own; nil for any other class.
pascal::Value makeGraphicObject(Runtime& rt, const vcl::ClassInfo& cls);
bool isGraphicObject(const pascal::HostObject* object);
// Copies the picture of `source` into `target` (both picture objects; a nil source empties it).
void assignPicture(const pascal::Value& target, const pascal::Value& source);

} // namespace player
