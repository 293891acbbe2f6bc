// The "Tip of the day" window (TTip): one tip page at a time from the current language's list, with
// "Next >" and "< Prev", "Show on startup", and the place where the user stopped kept in the settings.
#pragma once

#include "tools/tips.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QTextBrowser;

namespace tools {

class TTip : public QDialog {
    Q_OBJECT
public:
    // Reads the tip list of the current language and the stored place.
    explicit TTip(const QString& installDir, QWidget* parent = nullptr);

    const TipList& list() const { return m_list; }
    int index() const { return m_index; }
    void next();
    void previous();

    QLabel* counter() const { return m_counter; }
    QTextBrowser* browser() const { return m_browser; }
    QCheckBox* showOnStartup() const { return m_show; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTip();

    TipList m_list;
    int m_index = -1;
    QLabel* m_counter;
    QTextBrowser* m_browser;
    QCheckBox* m_show;
};

} // namespace tools
