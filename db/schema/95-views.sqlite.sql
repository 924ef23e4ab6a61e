-- Daily turnover and profit from the sale lines; dates are stored as text, so the day is the first ten characters.
CREATE VIEW ciro AS
SELECT substr(tarih, 1, 10) AS "İlktarih",
       ROUND(SUM(toplam), 2) AS toplatoplam,
       ROUND(SUM(kar), 2) AS toplakar
FROM satislar
WHERE tarih IS NOT NULL
GROUP BY substr(tarih, 1, 10);

-- Staff list with each person's balance; a card without amounts has a balance of 0.
CREATE VIEW personelim AS
SELECT p.no AS no,
       p.kartno AS kartno,
       p.ad AS ad,
       p.soyadi AS soyadi,
       p.telefon AS telefon,
       p.cep1 AS cep1,
       p.adres AS adres,
       p.ilce AS ilce,
       p.il AS il,
       p.vergidairesi AS vergidairesi,
       p.vergino AS vergino,
       p.posta AS posta,
       p.notlar AS notlar,
       p.durumu AS durumu,
       p."limit" AS "limit",
       COALESCE((SELECT ROUND(SUM(i.fark), 2)
                 FROM personelislem i
                 WHERE i.musterino = CAST(p.no AS TEXT)), 0.0) AS "Topla  fark",
       p.resimyolu AS resimyolu,
       p.bolum AS bolum,
       p.gorev AS gorev
FROM personel p;
