// Change Format (TConvertImage): asks for one of the formats BMP, JPG, GIF and PNG and converts the
// picture to it. A picture that is not a bitmap is taken as a bitmap of its image first.
#pragma once

#include "components/picture_data.h"
#include "tools/picture_formats.h"

#include <QDialog>

class QComboBox;

namespace tools {

class ToolsUi;

class TConvertImage : public QDialog {
    Q_OBJECT
public:
    explicit TConvertImage(QWidget* parent = nullptr);

    QComboBox* formatList() const { return m_format; }
    ImageFormat format() const;
    void setFormat(ImageFormat format);

    // Shows the dialog for `picture`: the converted picture on "Convert", else the picture unchanged.
    static components::StoredPicture run(ToolsUi& ui, const components::StoredPicture& picture,
                                         QWidget* parent = nullptr);

private:
    QComboBox* m_format;
};

} // namespace tools
