// The help folder of the current language.
#include "shell/help.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

void HelpSystem::setHelpFile(const QString& path)
{
    const QFileInfo info(path);
    m_folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    m_index.load(m_folder);
}

QUrl HelpSystem::documentUrl(const QString& baseName) const
{
    return QUrl::fromLocalFile(QDir(m_folder).filePath(baseName + ".html"));
}

} // namespace shell
