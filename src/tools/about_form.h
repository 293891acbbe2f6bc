// The About box (TAboutForm): the logo, the version, credits that scroll and end with the
// translators of every installed language, a speed menu, a menu to save the credits or view the
// licence, and links to the home page and to the makers' mail address. Clicking the logo, the
// background or the version closes it, and so does Escape.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <filesystem>
#include <vector>

class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;

namespace tools {

class ToolsUi;

// Our own credits, without the translations block. "&b" at the start of a line makes it bold.
QStringList baseCredits();
// The credits text: `base`, an empty line, "&b" + "Translations :", then for each language file its
// "Name - Author" line, its "E-mail : " line and an empty line.
QStringList aboutCredits(const QStringList& base, const std::vector<std::filesystem::path>& languageFiles);
// The credits as plain text lines, for "Save Credits".
QStringList plainCredits(const QStringList& credits);

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // Speeds of the speed menu, as timer intervals in milliseconds (0 pauses).
    static constexpr int kSpeeds[] = {0, 5, 20, 40, 65, 90};

    TAboutForm(ToolsUi& ui, const QString& installDir, QWidget* parent = nullptr);

    void setLogo(const QPixmap& logo);
    QStringList credits() const { return m_credits; }

    void setScrollInterval(int milliseconds);
    int scrollInterval() const { return m_interval; }
    bool scrolling() const;
    void toggleScrolling();
    void saveCredits();
    void viewLicense();

    QLabel* versionLabel() const { return m_version; }
    QMenu* speedMenu() const { return m_speedMenu; }
    QMenu* moreMenu() const { return m_moreMenu; }
    QScrollArea* creditsArea() const { return m_area; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();
    QString licenseFile() const;

    ToolsUi& m_ui;
    QString m_installDir;
    QStringList m_credits;
    int m_interval = 40;
    bool m_paused = false;
    QLabel* m_logo;
    QLabel* m_version;
    QScrollArea* m_area;
    QLabel* m_text;
    QTimer* m_timer;
    QMenu* m_speedMenu;
    QMenu* m_moreMenu;
};

} // namespace tools
