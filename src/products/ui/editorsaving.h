#pragma once

#include "products/producteditor.h"

#include <QObject>
#include <QString>

class CandyButton;
class QLabel;
class QTimer;
class QWidget;
class kisiekle2;

namespace products::ui {
class WeightSampling;

// Saving from the product editor: its two rows of buttons, the save and
// what follows it, the notice of a save, and the label buttons that save
// first. Its widgets belong to the editor.
class EditorSaving : public QObject {
    Q_OBJECT
public:
    // Makes the notice `uyari` inside `editor`.
    EditorSaving(kisiekle2 *editor, WeightSampling *sampling);

    // "KAYDET", "KAYDET VE ÇIK", "ÖRNEK KAYDET" and "KAPAT"; the label
    // buttons.
    QWidget *buildButtons();
    QWidget *buildLabelButtons();
    QLabel *notice() const { return uyari; }
    // "ÖRNEK KAYDET" is offered for products counted by weight.
    void offerSample(bool counted);

    // "KAYDET" and "ÖRNEK KAYDET"; true when the product was written.
    bool save();
    bool saveSample();

signals:
    // A product was written.
    void written();

private:
    // "KAYDET VE FİŞ RAF ETİKETİ " and "KAYDET VE ETİKET BAS" save first
    // and take the product as saved; "TERAZİ BARKOD YAZDIR" prints the
    // boxes' product weighed on the scale.
    void saveAndPrintShelfLabel();
    void saveAndShowQuickLabels();
    void printWeighedLabel();
    bool finishSave(const products::editor::SaveAnswer &answer);
    void showNotice(const QString &text);

    kisiekle2 *const m_editor;
    WeightSampling *const m_sampling;
    QLabel *const uyari;
    QTimer *const uyarizamani;
    CandyButton *sayim = nullptr;
    QString m_savedCode;  // the code of the product saved last
};

}  // namespace products::ui
