#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>

class CandyButton;
class QFrame;
class QWidget;

namespace checkout::ui {

class PageCaptionFrame;
class QuickKeyEditorFrame;

// The quick-sale keys of the sales screen: 12 pages of 32 keys, the pages
// in two rows of buttons that take turns, and the editors of a key and of a
// page's caption. A press on a named key asks the screen to sell it.
class QuickKeyPages : public QObject {
    Q_OBJECT
public:
    // `editorPlace`: where the editors open on the screen.
    QuickKeyPages(QWidget *screen, std::function<QPoint()> editorPlace);

    // The page rows over the keys.
    QWidget *build();
    // The editors over the screen, hidden.
    void buildEditors();
    void connectKeys();

    // The 12 page captions; the current page is the first again.
    void LoadQuickKeyPages();
    // The 32 keys of the current page, pictures from the picture store.
    void LoadQuickKeys();
    void ResetQuickPageColours();

signals:
    // A named key of a page was pressed: the screen sells it.
    void keyPressed(int page, int key);
    void barcodeFocusRequested();

private:
    // Row 0 shows pages 1 to 6, row 1 pages 7 to 12.
    void showPageRow(int row);
    void pressPage(int page);
    void clickKey(int key);

    QWidget *const m_screen;
    const std::function<QPoint()> m_editorPlace;
    QFrame *hizlikategoriframe1 = nullptr;  // pages 1 to 6
    QFrame *hizlikategoriframe2 = nullptr;  // pages 7 to 12
    CandyButton *kategoridegis = nullptr;
    CandyButton *kategoridegis2 = nullptr;
    QList<CandyButton *> hizliayar;
    QList<CandyButton *> hizlitus1;
    QuickKeyEditorFrame *hizlisatisframesi = nullptr;
    PageCaptionFrame *kategorigirframesi = nullptr;
    int m_quickPage = 0;  // hizlikategori: 0 is page "a"
    int m_quickKey = 1;   // hizlitext: 1 to 32
};

}  // namespace checkout::ui
