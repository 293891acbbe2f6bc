// The texts of the studio's questions in the current language, and the project layer's side of them.
#include "frame/prompter.h"

#include "platform/lang.h"
#include "platform/path_macros.h"

namespace frame {

QString expandMacros(const QString& text)
{
    // The text goes to the platform's macro expander as a std::string and comes back converted to
    // a QString.
    return QString::fromStdString(platform::ExpandPathMacros(text.toStdString()));
}

namespace {

QString fill(std::string pattern, const QStringList& args)
{
    std::vector<std::string> values;
    values.reserve(args.size());
    for (const QString& a : args)
        values.push_back(a.toStdString());
    // formatMessage takes an initializer list; fill one placeholder at a time instead.
    std::string result;
    size_t next = 0;
    // The pattern is copied character by character. "%%" becomes '%', and each %s, %d or %u takes
    // the next argument in order whatever its letter. Placeholders past the last argument, a lone
    // trailing '%' and any other "%x" stay as written. Extra arguments are ignored. For example,
    // "Saved %d of %s" with {"3", "a.lmb"} gives "Saved 3 of a.lmb".
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char c = pattern[i + 1];
            if (c == '%') {
                result += '%';
                ++i;
                continue;
            }
            if ((c == 's' || c == 'd' || c == 'u') && next < values.size()) {
                result += values[next++];
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return QString::fromStdString(result);
}

} // namespace

QString lang(const char* key, const QStringList& args)
{
    return fill(platform::GetLangString(key), args);
}

QString lang(const char* key, const char* english, const QStringList& args)
{
    return fill(platform::GetLangString(key, english), args);
}

void Prompter::showMessage(const std::string& text, const std::string& caption, MessageIcon icon)
{
    ask(QString::fromStdString(text), QString::fromStdString(caption), icon, BoxButtons::Ok);
}

std::string Prompter::askPassword()
{
    // Until the studio sets passwordPrompt, the reader gets an empty password.
    return passwordPrompt ? passwordPrompt().toStdString() : std::string();
}

} // namespace frame
