// The accessory tools' questions answered by a script: message boxes, file and font dialogs and
// modal dialogs get the next prepared answer, and everything asked is recorded for the checks.
#pragma once

#include "support/temp_home.h"
#include "tools/tools_ui.h"

#include <QDialog>
#include <QList>
#include <functional>

namespace lmbtest {

// The offscreen platform's notes about window operations it does not have are no test output.
inline void quietPlatformNotes()
{
    static QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && text.startsWith("This plugin does not support"))
                return;
            if (previous)
                previous(type, context, text);
        });
}

struct AskedBox {
    QString text;
    QString caption;
    tools::Icon icon;
    tools::Buttons buttons;
};

class ScriptedUi : public tools::ToolsUi {
public:
    QList<tools::Answer> answers;
    QList<AskedBox> boxes;
    QStringList openAnswers, saveAnswers;
    QList<tools::FileRequest> fileRequests;
    // Each modal dialog goes to the next function (it works the dialog and returns the result);
    // without one it is cancelled.
    QList<std::function<int(QDialog&)>> dialogs;
    QStringList dialogNames;
    QList<QFont> fonts;
    QList<QUrl> urls;
    QList<QStringList> started;
    QList<int> helpTopics;
    int beeps = 0;

    tools::Answer ask(const QString& text, const QString& caption, tools::Icon icon,
                      tools::Buttons buttons) override
    {
        boxes.append({text, caption, icon, buttons});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == tools::Buttons::Ok ? tools::Answer::Ok : tools::Answer::No;
    }
    QString openFileName(const tools::FileRequest& r) override
    {
        fileRequests.append(r);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFileName(const tools::FileRequest& r) override
    {
        fileRequests.append(r);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    bool chooseFont(QFont& font) override
    {
        if (fonts.isEmpty())
            return false;
        font = fonts.takeFirst();
        return true;
    }
    int execDialog(QDialog& dialog) override
    {
        dialogNames.append(dialog.objectName());
        if (dialogs.isEmpty())
            return QDialog::Rejected;
        return dialogs.takeFirst()(dialog);
    }
    bool openUrl(const QUrl& url) override
    {
        urls.append(url);
        return true;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return true;
    }
    void beep() override { ++beeps; }
    void showHelpTopic(int topic) override { helpTopics.append(topic); }

    QStringList captions() const
    {
        QStringList out;
        for (const AskedBox& b : boxes)
            out << b.caption;
        return out;
    }
};

// A dialog answer that works the dialog as `T` and then returns `result`.
template <typename T>
std::function<int(QDialog&)> work(std::function<void(T&)> fn, int result = QDialog::Accepted)
{
    return [fn, result](QDialog& d) {
        fn(dynamic_cast<T&>(d));
        return result;
    };
}

} // namespace lmbtest
