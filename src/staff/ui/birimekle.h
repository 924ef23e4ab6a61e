#pragma once

#include "staff/staffrecords.h"

#include <QWidget>

class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// "Birim ekle": the departments or the job titles the staff card offers;
// names are added, typed over in the list and deleted. Closing it tells the
// staff screen to read them again.
class birimekle : public QWidget {
    Q_OBJECT
public:
    explicit birimekle(QWidget *parent = nullptr);

    static birimekle &openFor(staff::Lookup lookup);

    void reload();
    void addName();
    void deleteName();

    grid::ui::ListGrid *const TDBGrid1;
    QLineEdit *const yeni;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tellIfNotDone(const core::Result &outcome);

    staff::Lookup m_lookup = staff::Lookup::JobTitles;
};
