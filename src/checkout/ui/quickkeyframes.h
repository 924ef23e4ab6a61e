#pragma once

#include "checkout/quicksale.h"
#include "core/ui/figurebox.h"

#include <QFrame>
#include <QList>

class CandyButton;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace checkout::ui {

// The page keys of the quick-sale keys, captioned as stored.
void showPageCaptions(const QList<CandyButton *> &pages);
// Says why a quick-sale key was not written: no such product, or the
// database's error. True when it was written.
bool tellKeyWritten(QWidget *parent, const checkout::quicksale::SaveAnswer &result);

// The quick-key editor `hizlisatisframesi` of the sales screen: puts a
// product on the key being edited (by name or by picture), empties it, or
// changes its product's sale and purchase prices. Every change is written
// at once; the sales screen then reloads its keys.
class QuickKeyEditorFrame : public QFrame {
    Q_OBJECT
public:
    explicit QuickKeyEditorFrame(QWidget *parent);

    // Loads the key into the boxes and shows the frame; a free key opens
    // with the barcode box red and the price save off.
    void openFor(int page, int key, bool freeKey, const QPoint &at);

    int page() const { return m_page; }
    int key() const { return m_key; }

    // Enter in the barcode box: the product of the barcode onto the key.
    void saveKey();
    void emptyKey();
    void closeFrame();
    void savePrices();

    QLineEdit *hizlisatisbarkod = nullptr;

signals:
    // A key was written; `picture` is the picture file it shows, empty for
    // a name key.
    void keySaved(int page, int key, const QString &picture);
    // Hidden: the panel is reloaded and the focus goes back to the code box.
    void closed();
    // "TÜM TUŞLAR": the whole layout on the second key screen.
    void layoutRequested();

private:
    void load();
    void openProductPicker();
    FigureBox *priceBox() const;
    void hideAndEmpty();

    int m_page = 0;
    int m_key = 1;
    quicksale::EditorView m_shown;  // as loaded: the prices a save tells a change elsewhere by

    QLineEdit *hizlisatisurunu = nullptr;
    QLineEdit *resimyolu = nullptr;
    QRadioButton *yazilisec = nullptr;
    QRadioButton *resimlisec = nullptr;
    FigureBox *fiyatdegisss = nullptr;    // sale price
    FigureBox *fiyatdegisssss = nullptr;  // purchase price
    QString neden = QStringLiteral("2");  // the box the keypad types into: "1" purchase, "2" sale
    QList<CandyButton *> hizlifiaytdeg;
    CandyButton *hizliurunkaydet = nullptr;
    CandyButton *hizliurunsil = nullptr;
    CandyButton *runbulhizlisatis = nullptr;
    CandyButton *hizlisatiskapat = nullptr;
    CandyButton *vkCommand8 = nullptr;
    CandyButton *tumtuslar = nullptr;
    QTimer *hizliyikaydet = nullptr;
};

// The page caption editor `kategorigirframesi`: names the current page, or
// leaves it without a caption.
class PageCaptionFrame : public QFrame {
    Q_OBJECT
public:
    explicit PageCaptionFrame(QWidget *parent);

    void openFor(int page, const QPoint &at);
    void save();
    void deleteCaption();
    void closeFrame();

    QLineEdit *kategorigirtexti = nullptr;

signals:
    // The caption was written: the page captions and the keys are reloaded.
    void saved();
    void closed();

private:
    void openKeyboard();

    int m_page = 0;
    CandyButton *kategoriyikydet = nullptr;
    CandyButton *kategosisil = nullptr;
    CandyButton *kategorigirkapat = nullptr;
};

}  // namespace checkout::ui
