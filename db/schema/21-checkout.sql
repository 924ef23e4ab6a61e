-- Receipt headers, one per posted receipt; the next number is the highest `fisno` + 1.
CREATE TABLE fisno (
    no @ID@,
    fisno INTEGER,
    tarih @DATE@,
    Tarih2 @DATETIME@,
    saat TEXT,
    odemesi TEXT,
    musteriadi TEXT,
    musterikodu TEXT,
    toplam DOUBLE PRECISION DEFAULT 0,
    iskontotutari DOUBLE PRECISION DEFAULT 0,
    nettoplam DOUBLE PRECISION DEFAULT 0,
    satisiyapan TEXT,
    cari DOUBLE PRECISION DEFAULT 0,
    nakit DOUBLE PRECISION DEFAULT 0,
    pos DOUBLE PRECISION DEFAULT 0,
    yemekkarti1 DOUBLE PRECISION DEFAULT 0,
    yemekkarti2 DOUBLE PRECISION DEFAULT 0,
    yemekkarti3 DOUBLE PRECISION DEFAULT 0,
    yemekkarti4 DOUBLE PRECISION DEFAULT 0,
    yemekkarti5 DOUBLE PRECISION DEFAULT 0,
    notu INTEGER
);

CREATE UNIQUE INDEX fisno_fisno ON fisno (fisno);

CREATE INDEX fisno_tarih ON fisno (tarih);

CREATE INDEX fisno_tarih2 ON fisno (Tarih2);

-- Sale lines, one per receipt line; returns carry negative amounts.
CREATE TABLE satislar (
    no @ID@,
    musterikod TEXT,
    adet DOUBLE PRECISION,
    odemesi TEXT,
    tarih @DATE@,
    fiyat DOUBLE PRECISION,
    toplam DOUBLE PRECISION,
    kar DOUBLE PRECISION,
    urunstok TEXT,
    musteriadi TEXT,
    urun2 TEXT,
    grub2 TEXT,
    satisiyapan TEXT,
    saat TEXT,
    barkod2 TEXT,
    urunlernosu TEXT,
    teslim TEXT,
    fisno TEXT,
    aciklama TEXT,
    durum DOUBLE PRECISION,
    Tarih2 @DATETIME@,
    satisturu TEXT,
    kalan TEXT,
    imein TEXT,
    masa TEXT,
    notu TEXT
);

CREATE INDEX satislar_fisno ON satislar (fisno);

CREATE INDEX satislar_tarih ON satislar (tarih);

CREATE INDEX satislar_tarih2 ON satislar (Tarih2);

-- Lines in the order of the reports that sum them by product, with what
-- they sum: a long period is read through these, a group at a time, with no
-- sort of its lines. The first also serves lookups by barcode.
CREATE INDEX satislar_urunozeti ON satislar (barkod2, urunlernosu, urun2, grub2, tarih, adet, toplam, kar);

CREATE INDEX satislar_urunnosu ON satislar (urunlernosu, barkod2, urun2, tarih, adet, toplam, kar);

CREATE INDEX satislar_musterikod ON satislar (musterikod, tarih);

-- Audit log of cancelled sales, removed lines, returns and price or quantity edits; the reason is in `odemesi`.
CREATE TABLE suphelisatislar (
    no @ID@,
    musterikod TEXT,
    adet DOUBLE PRECISION,
    odemesi TEXT,
    tarih @DATE@,
    fiyat DOUBLE PRECISION,
    toplam DOUBLE PRECISION,
    kar DOUBLE PRECISION,
    urunstok TEXT,
    musteriadi TEXT,
    urun2 TEXT,
    grub2 TEXT,
    satisiyapan TEXT,
    saat TEXT,
    barkod2 TEXT,
    urunlernosu TEXT,
    fisno TEXT,
    Tarih2 @DATETIME@
);

CREATE INDEX suphelisatislar_tarih ON suphelisatislar (tarih);
