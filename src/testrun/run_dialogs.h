// The two small dialogs of the test run: TEvaluateConstForm asks which constant the running runtime
// should evaluate, with a history kept in the settings (General: ConstantsList, LastConstant);
// TAutorunParameters edits the extra command-line text of test runs. Texts are message keys looked up
// when the dialogs are made.
#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace testrun {

class TEvaluateConstForm : public QDialog {
    Q_OBJECT
public:
    explicit TEvaluateConstForm(QWidget* parent = nullptr);

    // The built-in history, before the settings replace it.
    static QStringList defaultItems();

    // Fills the list and the text from the settings (each only when stored) and takes the theme colour.
    void prepare(const QColor& themeColor);
    // Shows the dialog; the text when it closed with OK, else an empty text. The list and the text are
    // stored either way.
    QString ask(const std::function<int(QDialog&)>& exec);

    QComboBox* combo() const { return m_combo; }
    QStringList items() const;

    void accept() override;
    void done(int result) override;

private:
    QLabel* m_label;
    QComboBox* m_combo;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

class TAutorunParameters : public QDialog {
    Q_OBJECT
public:
    explicit TAutorunParameters(const QString& parameters, const QColor& themeColor,
                                QWidget* parent = nullptr);

    QString parameters() const;
    QLineEdit* edit() const { return m_edit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOut();

    QLabel* m_label;
    QLineEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace testrun
