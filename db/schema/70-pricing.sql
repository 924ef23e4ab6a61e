-- Bulk price operations and campaign starts/ends: one header per operation number.
CREATE TABLE toplufiyatgenel (
    tarih @DATE@,
    saat TEXT,
    sirano TEXT,
    islem TEXT,
    urunmiktari INTEGER,
    "Not" TEXT
);

CREATE INDEX ix_toplufiyatgenel_tarih ON toplufiyatgenel (tarih);

-- Two tills never record two operations under one number.
CREATE UNIQUE INDEX ux_toplufiyatgenel_sirano ON toplufiyatgenel (sirano);

-- Products changed by a bulk price operation; prices kept as shown (Turkish format text); `no`
-- keeps the rows in the order written.
CREATE TABLE toplufiyatdegisenler (
    no @ID@,
    tarih @DATE@,
    saat TEXT,
    sirano TEXT,
    barkod TEXT,
    urun TEXT,
    grup TEXT,
    eskifiyati TEXT,
    yenifiyati TEXT,
    degistiren TEXT
);

CREATE INDEX ix_toplufiyatdegisenler_sirano ON toplufiyatdegisenler (sirano);
