// The search, replace, confirm-replace and go-to-line dialogs of the script editor. They hold what
// the user chooses; EditorSearch fills them from the remembered settings and acts on the answer.
//
// Each window and control carries its component name, so the language file's section of the
// window translates it.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace editor {

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* parent = nullptr);

    QString searchText() const;
    void setSearchText(const QString& text);
    QStringList searchHistory() const { return m_searchHistory; }
    void setSearchHistory(const QStringList& history);

    bool backwards() const;
    void setBackwards(bool on);
    bool caseSensitive() const;
    void setCaseSensitive(bool on);
    bool wholeWords() const;
    void setWholeWords(bool on);
    bool fromCaret() const;
    void setFromCaret(bool on);
    bool selectionOnly() const;
    void setSelectionOnly(bool on);
    bool regex() const;
    void setRegex(bool on);

    // OK moves the entered texts to the top of their histories.
    void accept() override;

signals:
    void helpRequested(int topic);

protected:
    QGridLayout* textsLayout() const { return m_texts; }
    int m_helpTopic = 545;

private:
    QComboBox* m_search = nullptr;
    QStringList m_searchHistory;
    QCheckBox* m_case = nullptr;
    QCheckBox* m_whole = nullptr;
    QCheckBox* m_fromCaret = nullptr;
    QCheckBox* m_selected = nullptr;
    QCheckBox* m_regex = nullptr;
    QRadioButton* m_forward = nullptr;
    QRadioButton* m_backward = nullptr;
    QGridLayout* m_texts = nullptr;
};

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget* parent = nullptr);

    QString replaceText() const;
    void setReplaceText(const QString& text);
    QStringList replaceHistory() const { return m_replaceHistory; }
    void setReplaceHistory(const QStringList& history);

    void accept() override;

private:
    QComboBox* m_replace = nullptr;
    QStringList m_replaceHistory;
};

// The question before one replacement; its result is 6 (Yes), 7 (No), 2 (Cancel) or 10 (Yes to
// all).
class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { Yes = 6, No = 7, Cancel = 2, YesToAll = 10 };

    explicit TConfirmReplaceDialog(QWidget* parent = nullptr);
    void prepare(const QString& searchText);
    QString question() const;
    QPushButton* button(Result r) const;

protected:
    void reject() override { done(Cancel); }
    void showEvent(QShowEvent* event) override;

private:
    void updateQuestion();

    QString m_searchText;
    QLabel* m_pattern = nullptr;
    QLabel* m_question = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_all = nullptr;
};

// Where the confirmation goes: centred on the client area when it is at least as wide, else at the
// match's x pulled left to stay inside; 4 pixels below the match's line, or 4 pixels above it when
// the match lies in the lower third of the client area.
QPoint confirmDialogPosition(const QRect& client, const QPoint& matchTopLeft, int lineHeight,
                             const QSize& dialog);

class TGotoLineForm : public QDialog {
    Q_OBJECT
public:
    explicit TGotoLineForm(QWidget* parent = nullptr);
    void setLine(int line);
    // The entry as a whole number; -1 when it is not one.
    int line() const;
    QLineEdit* edit() const { return m_edit; }

signals:
    void helpRequested(int topic);

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace editor
