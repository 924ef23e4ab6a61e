-- Cash book of the till: one appended row per money movement; the balance is SUM(farkbakiye).
CREATE TABLE kasa (
    id @ID@,
    tarih @DATETIME@,
    islem TEXT,
    gelen DOUBLE PRECISION,
    cıkan DOUBLE PRECISION,
    farkbakiye DOUBLE PRECISION,
    satisiyapan TEXT,
    fisno TEXT,
    aciklama TEXT
);

CREATE INDEX ix_kasa_tarih ON kasa (tarih);

-- Card-terminal book: card takings waiting on the bank, same layout as kasa.
CREATE TABLE pos (
    id @ID@,
    tarih @DATETIME@,
    islem TEXT,
    gelen DOUBLE PRECISION,
    cıkan DOUBLE PRECISION,
    farkbakiye DOUBLE PRECISION,
    satisiyapan TEXT,
    fisno TEXT,
    aciklama TEXT
);

CREATE INDEX ix_pos_tarih ON pos (tarih);

-- Book of the business's own credit card, same layout as kasa.
CREATE TABLE kredikarti (
    id @ID@,
    tarih @DATETIME@,
    islem TEXT,
    gelen DOUBLE PRECISION,
    cıkan DOUBLE PRECISION,
    farkbakiye DOUBLE PRECISION,
    satisiyapan TEXT,
    fisno TEXT,
    aciklama TEXT
);

CREATE INDEX ix_kredikarti_tarih ON kredikarti (tarih);

-- Cash journal: till movements described in words, with the time of day kept as text.
CREATE TABLE kasadefteri (
    tarih @DATETIME@,
    islem TEXT,
    gelen DOUBLE PRECISION,
    cıkan DOUBLE PRECISION,
    farkbakiye DOUBLE PRECISION,
    saat TEXT,
    satisiyapan TEXT
);

CREATE INDEX ix_kasadefteri_tarih ON kasadefteri (tarih);

-- Expense ledger; musno/musadi name the customer who paid the expense, if any.
-- kasa is the money book the expense was booked in (0 kasa, 1 pos, 2 kredikarti)
-- and defter 1 when a cash-journal row was written with it, so that an edit or
-- a delete can reverse exactly what was booked.
CREATE TABLE gider (
    no @ID@,
    tarih @DATETIME@,
    eskibakiye DOUBLE PRECISION,
    gelen DOUBLE PRECISION,
    sonbakiye DOUBLE PRECISION,
    aciklama TEXT,
    grub TEXT,
    musno TEXT,
    musadi TEXT,
    kasa INTEGER,
    defter INTEGER
);

CREATE INDEX ix_gider_tarih ON gider (tarih);

-- Expense group names offered on the expense screen (duplicates allowed).
CREATE TABLE gidergrub (
    no @ID@,
    gidergrub TEXT
);

-- Extra income that does not come from sales; dated without time of day.
-- kasa is the money book it was booked in (0 kasa, 1 pos, 2 kredikarti).
CREATE TABLE gelir (
    no @ID@,
    tarih @DATE@,
    eskibakiye DOUBLE PRECISION,
    gelen DOUBLE PRECISION,
    sonbakiye DOUBLE PRECISION,
    aciklama TEXT,
    kasa INTEGER
);

CREATE INDEX ix_gelir_tarih ON gelir (tarih);

-- Bank book: unused by the program, only emptied with the money books.
CREATE TABLE banka (
    id @ID@
);

-- Bank card-terminal book: unused by the program, only emptied with the money books.
CREATE TABLE bankapos (
    id @ID@
);
