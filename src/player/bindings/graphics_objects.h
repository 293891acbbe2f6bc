// Pictures as scripts hold them: the Picture of an image, the Glyph of a button, or a TBitmap,
// TPicture or TIcon a script made. A picture of a component is its model value (the stored bytes the
// form keeps), decoded when a script asks for its size or draws on it, so the views follow a
// LoadFromFile at once.
#pragma once

#include "components/picture_data.h"
#include "pascal/value.h"
#include "vcl/component.h"

#include <QImage>
#include <optional>
#include <string>

namespace player {

class Runtime;

class PictureObject final : public pascal::HostObject {
public:
    // A picture of a component's property (by its path) or one of the script's own.
    PictureObject(pascal::ObjectRef owner, std::string path, components::GraphicData kind,
                  std::string className);
    PictureObject(components::GraphicData kind, std::string className);

    std::string_view className() const override { return m_className; }
    void scriptFree() override;

    components::GraphicData kind() const { return m_kind; }
    // The stored value (drawing not yet handed over included).
    std::string stored() const;
    void store(std::string bytes);
    components::StoredPicture decoded() const;
    // A file's picture, kept in the format it came in where the property allows.
    void loadFile(const std::string& file);
    // The graphic's own data (a bitmap, a JPEG ...) as a file.
    void saveFile(const std::string& file) const;

    // The image a canvas draws on: the picture as a bitmap, or a white one of `emptySize` for an
    // empty picture. changed() hands the drawing to the model once control is back in the event loop.
    QImage& canvasImage(QSize emptySize);
    void changed();
    void flush();

    // What a canvas on this picture keeps between calls: its pen, brush and font (TPen, TBrush,
    // TFont objects) and the pen position. Every TCanvas handle of the picture shares it.
    struct CanvasState {
        pascal::ObjectRef pen, brush, font;
        QPoint penPos;
    };
    CanvasState& canvasState();

private:
    vcl::Component& component() const;
    void write(std::string bytes);

    pascal::ObjectRef m_owner; // the ComponentObject, or none for the script's own picture
    std::string m_path;
    components::GraphicData m_kind;
    std::string m_className;
    std::string m_own;
    std::optional<QImage> m_canvas;
    bool m_dirty = false;
    std::optional<CanvasState> m_canvasState;
};

// The picture object of a picture or graphic property of a component (one per property).
pascal::Value pictureOf(Runtime& rt, vcl::Component& component, const std::string& path,
                        const vcl::PropInfo& prop);
// A TBitmap, TPicture or TIcon of the script's own; nil for any other class.
pascal::Value makeGraphicObject(Runtime& rt, const vcl::ClassInfo& cls);
bool isGraphicObject(const pascal::HostObject* object);
// Copies the picture of `source` into `target` (both picture objects; a nil source empties it).
void assignPicture(const pascal::Value& target, const pascal::Value& source);

} // namespace player
