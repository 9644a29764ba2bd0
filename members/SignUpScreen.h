#pragma once

#include "common/UrlVariables.h"
#include "platform/Clip.h"

namespace tovel {

class LocalStore;
class Platform;

// The sign-up screen (`SignUp`). Its first step welcomes the student and offers to sign up; its
// second is the form that registers the university ID, first name and mobile number with the
// makers' server and keeps them on the phone.
class SignUpScreen : public Clip {
    Q_OBJECT
public:
    explicit SignUpScreen(Platform& platform, QGraphicsItem* parent = nullptr);

    // The check of the typed ID: the handler `sendData` of a tap on but.
    void sendData();
    void completed(const tovel::UrlVariables& reply);
    // A tap on a field selects its text, so that typing replaces it (`fun3`, `fun4`, `fun2`).
    void selectField(const QString& field);

private:
    void setUpForm();

    Platform& platform_;
    LocalStore* store_ = nullptr;
    bool formWired_ = false;
};

} // namespace tovel
