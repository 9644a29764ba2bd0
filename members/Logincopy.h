#pragma once

#include "common/UrlVariables.h"
#include "platform/Clip.h"

namespace tovel {

class LocalStore;
class Platform;

// The sign-up screen. Its first step welcomes the student and offers to sign up; its second is
// the form that registers the university ID, first name and mobile number with the makers'
// server and keeps them on the phone.
class Logincopy : public Clip {
    Q_OBJECT
public:
    explicit Logincopy(Platform& platform, QGraphicsItem* parent = nullptr);

    void sendData();
    void completed(const tovel::UrlVariables& reply);
    void fun2();
    void fun3();
    void fun4();

private:
    void setUpForm();

    Platform& platform_;
    LocalStore* store_ = nullptr;
};

} // namespace tovel
