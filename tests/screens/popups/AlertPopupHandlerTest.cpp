// The purchase alert: the thank-you texts only for PURCHASE_SUCCESS; anything else keeps the
// popup's own texts.
#include "screens/popups/AlertPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/core/ValueJson.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Value;
using popups_test::PopupsTest;

class AlertPopupTest : public PopupsTest {};

TEST_F(AlertPopupTest, OnlyASuccessfulPurchaseSetsTheThankYouTexts) {
    auto* alert = Get<AlertPopupHandler>("AlertPopup");
    const std::string ownTitle = alert->title->text;
    const std::string ownDesc = alert->desc->text;
    ASSERT_NE(ownTitle, "Success!");
    struct Case {
        Value param;
        bool success;
    };
    // Each case opens a fresh copy of the texts: a success leaves its texts behind.
    const Case cases[] = {
        {static_cast<int>(AlertPopupHandler::POPUP_ENTER::PURCHASE_FAIL), false},
        {Value(), false},
        {"0", false},
        {static_cast<int>(AlertPopupHandler::POPUP_ENTER::PURCHASE_SUCCESS), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ValueJsonText(c.param));
        alert->title->text = ownTitle;
        alert->desc->text = ownDesc;
        Open("AlertPopup", c.param);
        EXPECT_EQ(alert->title->text, c.success ? "Success!" : ownTitle);
        EXPECT_EQ(alert->desc->text, c.success ? "Thank you\nfor your purchase!" : ownDesc);
        Click("AlertPopup/Close");
    }
}

}  // namespace
