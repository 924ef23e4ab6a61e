#pragma once

#include "devices/scalesheets.h"

#include <QString>

class QWidget;

// The scale and register buttons of the design screen: openers of the
// scale screens and of the scale help, and the lists the design screen
// writes itself (NDP plu.txt, RLSE1000, the CAS and HUGİN sheets).
namespace devices::ui::designexports {

// What the program registers for the design screen's buttons.
void registerOpeners();

// The data folders of the two installed versions of the NDP scale program.
inline const QString kNdp2018Folder = QStringLiteral("C:\\Program Files\\ACOM\\Turkey\\NDP_FG_3.2_Turkey\\DATA");
inline const QString kNdpNetFolder = QStringLiteral("C:\\Program Files\\ACOM\\Turkey\\NDP5.2.2_TR\\DATA");

// "DENSİ 2018", "DENSİ NET": plu.txt into the folder.
void writeNdp(QWidget *parent, const QString &folder);
// "DENSİ RLSE1000": PLU LİSTE.txp into C:\aktar.
void writeRlse1000(QWidget *parent);
// "CAS MANAV", "CAS KASAP", "CAS TERAZİ LP2" (after asking for the
// spreadsheet program) and "HUGİN": the sheet on the Desktop, opened.
void fillSheet(QWidget *parent, scale::Sheet sheet);

inline const QString kOfficeQuestion = QStringLiteral("BİLGİSAYARINIZDA MİCROSOFT OFİS PROGRAMI VARMI  ?  ");

}  // namespace devices::ui::designexports
