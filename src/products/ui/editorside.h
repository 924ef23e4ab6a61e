#pragma once

#include "products/ui/quickkeylayout.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace products::ui {

// The side of the product editor: the product's picture with its buttons
// and the figure keypad, or the quick-sale key layout in their place. Its
// widgets belong to the editor.
class EditorSide : public QObject {
    Q_OBJECT
public:
    // Makes the hidden picture path `yol1` and the picture `resim1` inside
    // `editor`, showing no picture.
    explicit EditorSide(QWidget *editor);

    // The side panel; the quick-sale keys take the product `shown` gives.
    QWidget *build(const std::function<QuickKeyLayout::Shown()> &shown);
    QuickKeyLayout *quickKeys() const { return m_quickKeys; }

    // The picture's file, or the marker of none.
    QString picturePath() const;
    bool hasPicture() const;
    // The picture of that file; none (false) when it is not one.
    bool showPicture(const QString &path);
    void clearPicture();

signals:
    // A keypad key, by its caption.
    void keyPressed(const QString &caption);
    // "ÜRÜN RESMİ EKLE": a picture file chosen.
    void pictureChosen(const QString &path);
    // "RESİM KODU VER".
    void pictureCodeRequested();

private:
    QWidget *buildPicturePanel(QWidget *side);
    void openPictureDialog();

    QWidget *const m_editor;
    QLineEdit *const yol1;
    QLabel *const resim1;
    QuickKeyLayout *m_quickKeys = nullptr;
    QPixmap m_emptyPicture;
    QString m_pictureFolder;  // where the file dialog opens
};

}  // namespace products::ui
