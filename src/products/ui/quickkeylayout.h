#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class CandyButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The quick-sale key layout of the product editor: 12 page buttons, the 36
// keys of the page open, clearing keys, renaming a page (right button on
// pages 2 to 12) and exchanging two pages. A key takes the product the
// editor shows at that moment.
class QuickKeyLayout : public QWidget {
    Q_OBJECT
public:
    // What the editor shows: the code, the name and whether it has a picture.
    struct Shown {
        QString code;
        QString name;
        bool hasPicture = false;
    };
    QuickKeyLayout(std::function<Shown()> shownProduct, QWidget *parent = nullptr);

    // The page captions, page 1 open (LoadQuickPages and ShowPageKeys).
    void loadPages();
    // The keys of the page open, as stored now (ShowPageKeys).
    void showPageKeys();

    // Page n (0 to 11) opened with its button.
    void openPage(int page);
    // A press on key button `index` (0 to 35).
    void pressKey(int index);
    // "SEÇTİĞİMİ BURAYA TAŞI": the page open changes places with the page
    // chosen in `secilenkategori`.
    void exchangePages();

    int currentPage() const { return m_page; }
    CandyButton *pageButton(int page) const { return m_pageButtons.at(page); }
    CandyButton *keyButton(int index) const { return m_keyButtons.at(index); }
    // The caption a key shows, whole.
    static QString keyCaption(const CandyButton *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPages();
    QWidget *buildKeys();
    QWidget *buildRenameFrame();
    void resetPageColours();
    void colourKeys();
    void saveRename(const QString &caption);
    void closeRename();
    void showMessage(const QString &text);

    std::function<Shown()> m_shownProduct;
    QList<CandyButton *> m_pageButtons;
    QList<CandyButton *> m_keyButtons;
    QStringList m_captions;
    QComboBox *secilenkategori;
    QCheckBox *atasil;
    QWidget *kategorigirframesi;
    QLineEdit *kategorigirtexti;
    int m_page = 0;        // hizlikategori: the page keys go to
    int m_openedPage = 0;  // sectik: the page last opened with its button
};
