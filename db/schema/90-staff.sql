-- Staff cards; `no` is the staff number the ledger links to.
CREATE TABLE personel (
    no @ID@,
    kartno TEXT,
    ad TEXT,
    soyadi TEXT,
    telefon TEXT,
    cep1 TEXT,
    adres TEXT,
    ilce TEXT,
    il TEXT,
    vergidairesi TEXT,
    vergino TEXT,
    posta TEXT,
    notlar TEXT,
    durumu TEXT,
    "limit" DOUBLE PRECISION,
    tarih @DATE@,
    bolum TEXT,
    gorev TEXT,
    resimyolu TEXT
);

-- Staff ledger; a person's balance is the sum of `fark` over rows with their number in `musterino`.
CREATE TABLE personelislem (
    no @ID@,
    musterino TEXT,
    tarih @DATE@,
    islem TEXT,
    alinan DOUBLE PRECISION,
    odeme DOUBLE PRECISION,
    fark DOUBLE PRECISION,
    ilkborc DOUBLE PRECISION,
    sonborc DOUBLE PRECISION
);

CREATE INDEX personelislem_musterino ON personelislem (musterino, tarih);

CREATE INDEX personelislem_tarih ON personelislem (tarih);

-- Department names offered on the staff card.
CREATE TABLE bolum (
    no @ID@,
    birim TEXT
);

-- Job titles offered on the staff card.
CREATE TABLE gorev (
    no @ID@,
    birim TEXT
);

-- Provinces, keyed by their plate number.
CREATE TABLE il (
    no INTEGER PRIMARY KEY,
    sehiradi TEXT
);

-- Districts; `no` is the province's plate number.
CREATE TABLE ilce (
    ilce TEXT,
    no INTEGER
);

CREATE INDEX ilce_no ON ilce (no);

-- The one staff card handed to the card printing programs.
CREATE TABLE zgeciciperosnelkarti (
    ad TEXT,
    soyad TEXT,
    telefon TEXT,
    mobil TEXT,
    adres TEXT,
    il TEXT,
    ilce TEXT,
    personelno TEXT,
    eposta TEXT,
    firma TEXT,
    gorevi TEXT,
    bolum TEXT,
    unvani TEXT
);
