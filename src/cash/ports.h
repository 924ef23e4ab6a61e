#pragma once

#include <QString>

#include <memory>

// What the cash screens use of other subsystems' screens; the program
// installs it.
namespace cash {

class SmsPort {
public:
    virtual ~SmsPort() = default;
    // The SMS screen in front with the text in its message box, for the
    // user to add the number and send; false when there is no SMS screen.
    virtual bool composeSms(const QString &) { return false; }
};

SmsPort &sms();
void installSms(std::unique_ptr<SmsPort> port);

}  // namespace cash
