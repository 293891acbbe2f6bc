// Build step: draws the picture of every template in a folder (N.lmb.bmp beside N.lmb) from the
// template's form, as Save As Template does, so the shipped pictures always show the shipped forms.
//
//   lmb_templatepictures FOLDER
#include "project/project_file.h"
#include "project/templates.h"
#include "projectfiles/form_picture.h"
#include "vcl/form_stream.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: lmb_templatepictures FOLDER\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path folder = argv[1];
    int failures = 0;
    for (const project::TemplateEntry& t : project::listTemplates({folder})) {
        try {
            const project::ProjectFileContents contents = project::readProjectFile(t.file);
            const auto form = vcl::readFormStream(contents.values.formStream);
            const auto picture = project::templateFiles(t.file).picture;
            QString error;
            if (!projectfiles::saveTemplatePicture(*form, QString::fromStdString(picture.string()), &error)) {
                std::fprintf(stderr, "lmb_templatepictures: %s: %s\n", picture.c_str(), qPrintable(error));
                ++failures;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lmb_templatepictures: %s: %s\n", t.file.c_str(), e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
