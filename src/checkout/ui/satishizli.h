#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CandyButton;

namespace checkout::ui {
class QuickKeyEditorFrame;
}

// The second quick-key screen: the whole quick-sale layout at a glance, 12
// pages of 36 keys by caption, without pictures. The key editor of the
// sales screen opens it; a key pressed here takes the product whose code
// stands in that editor.
class satishizli : public QWidget {
    Q_OBJECT
public:
    explicit satishizli(QWidget *parent = nullptr);

    // The editor whose code a key press puts on the key.
    void setEditor(checkout::ui::QuickKeyEditorFrame *editor) { m_editor = editor; }

    int page() const { return m_page; }
    void LoadPages();
    void LoadKeys();

signals:
    // A key was written: the sales screen shows its keys again.
    void keyWritten();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void pressPage(int page);
    void pressKey(int key);

    QPointer<checkout::ui::QuickKeyEditorFrame> m_editor;
    int m_page = 0;  // hizlikategori
    QList<CandyButton *> hizliayar;
    QList<CandyButton *> hizlitus1;
    CandyButton *kapat = nullptr;
};
