#pragma once

#include <QWidget>

class CandyButton;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

// "Resimlerin konumunu seçin": picks the folder of the product pictures
// for the settings screen, which stores it when it is saved. Closing
// unloads it.
class resimkonumubelirle : public QWidget {
    Q_OBJECT
public:
    explicit resimkonumubelirle(QWidget *parent = nullptr);

    static resimkonumubelirle &open();

    // The folder the folder list is in.
    QString currentFolder() const;
    void openFolder(const QString &path);
    // "KAYDET": the folder goes to the settings screen, with a separator after it.
    void save();

    QComboBox *Drive1;
    QTreeView *Dir1;
    QLabel *konum;  // the folder chosen
    CandyButton *cmdOk;
    CandyButton *cmdCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseDrive(const QString &drive);

    QFileSystemModel *m_folders;
};
