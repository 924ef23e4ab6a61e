#pragma once

#include <QWidget>

// User operations: change of user, the user list, back.
class kullaniciislemleri : public QWidget {
    Q_OBJECT
public:
    explicit kullaniciislemleri(QWidget *parent = nullptr);
};
