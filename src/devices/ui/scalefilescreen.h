#pragma once

#include "devices/scalefiles.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace grid::ui {
class ListGrid;
}

namespace devices::ui {

// The screens that write one label scale's product file: a folder and a
// file name the user may change, "HAZIRLA" that writes the file from the
// product master (the path, the file's text and the products read are
// shown), and the maker's own buttons. Each maker's screen is one kind.
class ScaleFileScreen : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        CasLp1,   // caslp1aktar
        CasLp16,  // caslp16
        Aclas,    // aclasterazi
        Mettler,  // metlerterazi
        Digi,     // digiterazi
    };

    // The screen of the kind: made on first use and kept while it stays
    // loaded. The CAS LP-1.6 screen is shown modally.
    static ScaleFileScreen &open(Kind kind);
    // The screen when it is loaded.
    static ScaleFileScreen *loaded(Kind kind);

    explicit ScaleFileScreen(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // "HAZIRLA": writes the file; the message says where, or why not.
    void prepare();
    // "AKTAR" of the CAS screens, "GÖNDER" of the DIGI screen.
    void transfer();
    // "AYARLARI KAYDET": the folder and file name into the settings file.
    void saveSettings();
    // "KAPAT": ends the CAS program this run started (CAS screens); the
    // Mettler and DIGI screens only hide and keep their boxes.
    void closeScreen();

    QLineEdit *terazikonumu = nullptr;  // folder
    QLineEdit *pluadi = nullptr;        // file name
    QLineEdit *Text1 = nullptr;         // the path written
    QPlainTextEdit *txtMain = nullptr;  // the file's text
    grid::ui::ListGrid *satisdatas = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void restartLpWorks();
    bool staysLoaded() const { return m_kind == Kind::Mettler || m_kind == Kind::Digi; }

    Kind m_kind;
};

}  // namespace devices::ui
