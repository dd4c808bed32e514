#pragma once
#include "platform/Behaviour.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

#include <string>

// The share button: opens the system share sheet with the game's name and its store link.
class ShareBtn : public qb::Behaviour {
public:
    ShareBtn();

    void OnAndroidTextSharingClick();

    static void reflect(qb::ClassBuilder<ShareBtn>& c);

private:
    qb::Routine ShareAndroidText();

    std::string subject = "Quellbrook";
    std::string body;   // the store link alone
};
