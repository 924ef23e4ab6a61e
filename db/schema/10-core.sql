-- Users with their role and ten permission flags; `sifre` holds a salted password hash.
CREATE TABLE yetki (
    no @ID@,
    kullanici TEXT,
    ad TEXT,
    soyad TEXT,
    sifre TEXT,
    gorevi TEXT,
    yetki TEXT,
    yetki1 INTEGER DEFAULT 0,
    yetki2 INTEGER DEFAULT 0,
    yetki3 INTEGER DEFAULT 0,
    yetki4 INTEGER DEFAULT 0,
    yetki5 INTEGER DEFAULT 0,
    yetki6 INTEGER DEFAULT 0,
    yetki7 INTEGER DEFAULT 0,
    yetki8 INTEGER DEFAULT 0,
    yetki9 INTEGER DEFAULT 0,
    yetki10 INTEGER DEFAULT 0
);
