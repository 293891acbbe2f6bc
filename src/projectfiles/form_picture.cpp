// Drawing a form as a window into the template picture.
#include "projectfiles/form_picture.h"

#include "components/form_view.h"
#include "platform/whole_file.h"
#include "project/project_wizard.h"
#include "project/templates.h"
#include "vcl/form_stream.h"

#include <QApplication>
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

namespace projectfiles {

namespace {

constexpr int kBorder = 3;
constexpr int kTitleHeight = 22;

struct DrawnForm {
    QImage client;
    QString caption;
};

DrawnForm drawForm(const vcl::Component& form)
{
    // The views observe and lay out the form they show: they get a copy of their own. A template's
    // questions show their default answers, as a project made from it with no answer given would.
    const std::unique_ptr<vcl::Component> copy = vcl::readFormStream(vcl::writeComponentStream(form));
    project::runProjectWizard(*copy, [](const project::WizardRequest&) { return std::nullopt; });
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    components::FormView view(*copy, components::ViewMode::Run, &window);
    window.resize(view.size());
    window.show();
    QApplication::processEvents();
    DrawnForm drawn{view.snapshot(), {}};
    window.hide();
    try {
        drawn.caption = QString::fromStdString(copy->text("Caption"));
    } catch (...) {
    }
    return drawn;
}

} // namespace

QImage formWindowImage(const vcl::Component& form)
{
    const DrawnForm drawn = drawForm(form);
    const QImage& client = drawn.client;
    QImage image(client.width() + 2 * kBorder, client.height() + kTitleHeight + 2 * kBorder,
                 QImage::Format_RGB32);
    QPainter p(&image);
    // The classic window frame: a grey border, a blue caption bar with the form's caption.
    p.fillRect(image.rect(), QColor(0xD4, 0xD0, 0xC8));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    const QRect title(kBorder, kBorder, client.width(), kTitleHeight - 1);
    QLinearGradient caption(title.topLeft(), title.topRight());
    caption.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
    caption.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
    p.fillRect(title, caption);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(drawn.caption, Qt::ElideRight, title.width() - 12));
    p.drawImage(kBorder, kBorder + kTitleHeight, client);
    return image;
}

QImage templatePicture(const vcl::Component& form)
{
    const QSize size(project::kTemplatePictureWidth, project::kTemplatePictureHeight);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0xFF, 0xFF, 0xFF));
    const QImage window = formWindowImage(form);
    if (window.isNull())
        return picture;
    // Fitted, not stretched: a wide form stays wide in the preview.
    const QImage fitted = window.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&picture);
    p.drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted);
    return picture;
}

bool saveTemplatePicture(const vcl::Component& form, const QString& path, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!templatePicture(form).save(&buffer, "BMP")) {
        if (error)
            *error = QStringLiteral("the picture could not be encoded");
        return false;
    }
    std::string why;
    if (!platform::writeFileAtomically(path.toStdString(), std::string_view(bytes.constData(), bytes.size()),
                                       &why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    return true;
}

} // namespace projectfiles
