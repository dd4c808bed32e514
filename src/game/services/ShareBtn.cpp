/*
 * Opens the Android share sheet with a subject, a title and the store link as its text. The link
 * is built once, in the constructor. A click starts a routine that waits for the end of the frame,
 * builds a send intent through the bridge, wraps it in a chooser and hands that to the running
 * activity.
 */
#include "game/services/ShareBtn.h"

#include "game/shell/StoreLink.h"

#include "platform/AndroidBridge.h"

ShareBtn::ShareBtn() : body(storeDetailsLink()) {}

void ShareBtn::OnAndroidTextSharingClick() {
    startRoutine(ShareAndroidText());
}

// No guard: a failing bridge call ends the routine there and the engine logs it.
qb::Routine ShareBtn::ShareAndroidText() {
    co_await qb::waitEndOfFrame();
    const qb::Android::Class intentClass("android.content.Intent");
    const qb::Android::Object intent = intentClass.create();
    intent.call("setAction", {intentClass.staticField("ACTION_SEND")});
    intent.call("setType", {"text/plain"});
    intent.call("putExtra", {intentClass.staticField("EXTRA_SUBJECT"), subject});
    intent.call("putExtra", {intentClass.staticField("EXTRA_TITLE"), "TITLE"});
    intent.call("putExtra", {intentClass.staticField("EXTRA_TEXT"), body});
    const qb::Android::Value activity = qb::Android::Class(qb::Android::kPlayerClass).staticField("currentActivity");
    const qb::Android::Value chooser = intentClass.callStatic("createChooser", {intent, "Share Via"});
    // If the field held no object, object() fails here and no sheet opens.
    activity.object().call("startActivity", {chooser});
}

void ShareBtn::reflect(qb::ClassBuilder<ShareBtn>& c) {
    c.operation("OnAndroidTextSharingClick", &ShareBtn::OnAndroidTextSharingClick, qb::kCatchAll);
}
