/*
 * Gathers the strings for analytics events and their parameters in one type, so callers share a
 * single spelling of each. The constants are plain text with no type difference between an event
 * name and a parameter key, so the compiler can't catch one used for the other. All offers the
 * same set as name and value pairs for code that has to walk through them.
 */
#pragma once
// The attribution service's event names and parameter keys, with the game's own additions
// (level clears, ad impressions and clicks, the total clear count and the "ad_" keys).
#include <array>
#include <string_view>

// Static constexpr members are implicitly inline from C++17 on, so the header can be included in
// many files without a separate definition. There are 71 constants, the size of the array that All
// returns; adding or removing one means changing that size and the table too.
struct AFInAppEvents {
    static constexpr const char* LEVEL_ACHIEVED = "af_level_achieved";
    static constexpr const char* ADD_PAYMENT_INFO = "af_add_payment_info";
    static constexpr const char* ADD_TO_CART = "af_add_to_cart";
    // Here the value has no underscore inside "wishlist", although the constant's name has one;
    // strings can't be derived from the names.
    static constexpr const char* ADD_TO_WISH_LIST = "af_add_to_wishlist";
    static constexpr const char* COMPLETE_REGISTRATION = "af_complete_registration";
    static constexpr const char* TUTORIAL_COMPLETION = "af_tutorial_completion";
    static constexpr const char* INITIATED_CHECKOUT = "af_initiated_checkout";
    static constexpr const char* PURCHASE = "af_purchase";
    static constexpr const char* RATE = "af_rate";
    static constexpr const char* SEARCH = "af_search";
    // The value is plural, the name singular.
    static constexpr const char* SPENT_CREDIT = "af_spent_credits";
    static constexpr const char* ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
    static constexpr const char* CONTENT_VIEW = "af_content_view";
    static constexpr const char* TRAVEL_BOOKING = "af_travel_booking";
    static constexpr const char* SHARE = "af_share";
    static constexpr const char* INVITE = "af_invite";
    static constexpr const char* LOGIN = "af_login";
    static constexpr const char* RE_ENGAGE = "af_re_engage";
    static constexpr const char* UPDATE = "af_update";
    static constexpr const char* OPENED_FROM_PUSH_NOTIFICATION = "af_opened_from_push_notification";
    static constexpr const char* LOCATION_CHANGED = "af_location_changed";
    static constexpr const char* LOCATION_COORDINATES = "af_location_coordinates";
    static constexpr const char* ORDER_ID = "af_order_id";
    static constexpr const char* LEVEL_CLEAR = "af_level_clear";
    // Level 3 has a string of its own, ending in "clear", while the level 1 and level 25 strings
    // in AFCustomEvents end in "cleared".
    static constexpr const char* LEVEL3_CLEAR = "af_level3_clear";
    // This value has no "af_" prefix, unlike AD_CLICKED below, so code that filters by prefix
    // would miss it.
    static constexpr const char* IMPRESSION = "impression";
    static constexpr const char* AD_CLICKED = "af_ad_clicked";
    static constexpr const char* LEVEL = "af_level";
    static constexpr const char* SCORE = "af_score";
    static constexpr const char* SUCCESS = "af_success";
    static constexpr const char* PRICE = "af_price";
    static constexpr const char* CONTENT_TYPE = "af_content_type";
    static constexpr const char* CONTENT_ID = "af_content_id";
    static constexpr const char* CONTENT_LIST = "af_content_list";
    static constexpr const char* CURRENCY = "af_currency";
    static constexpr const char* QUANTITY = "af_quantity";
    // The name and the value are spelled differently; a search for the event text finds only the
    // value.
    static constexpr const char* REGSITRATION_METHOD = "af_registration_method";
    static constexpr const char* PAYMENT_INFO_AVAILIBLE = "af_payment_info_available";
    static constexpr const char* MAX_RATING_VALUE = "af_max_rating_value";
    static constexpr const char* RATING_VALUE = "af_rating_value";
    static constexpr const char* SEARCH_STRING = "af_search_string";
    static constexpr const char* DATE_A = "af_date_a";
    static constexpr const char* DATE_B = "af_date_b";
    static constexpr const char* DESTINATION_A = "af_destination_a";
    static constexpr const char* DESTINATION_B = "af_destination_b";
    static constexpr const char* DESCRIPTION = "af_description";
    static constexpr const char* CLASS = "af_class";
    static constexpr const char* EVENT_START = "af_event_start";
    static constexpr const char* EVENT_END = "af_event_end";
    // Latitude and longitude use the short forms "af_lat" and "af_long".
    static constexpr const char* LATITUDE = "af_lat";
    static constexpr const char* LONGTITUDE = "af_long";
    static constexpr const char* CUSTOMER_USER_ID = "af_customer_user_id";
    static constexpr const char* VALIDATED = "af_validated";
    static constexpr const char* REVENUE = "af_revenue";
    static constexpr const char* RECEIPT_ID = "af_receipt_id";
    // The numbers start at 1 and are not padded, so sorting by text puts af_param_10 before
    // af_param_2; declaration order keeps them numeric.
    static constexpr const char* PARAM_1 = "af_param_1";
    static constexpr const char* PARAM_2 = "af_param_2";
    static constexpr const char* PARAM_3 = "af_param_3";
    static constexpr const char* PARAM_4 = "af_param_4";
    static constexpr const char* PARAM_5 = "af_param_5";
    static constexpr const char* PARAM_6 = "af_param_6";
    static constexpr const char* PARAM_7 = "af_param_7";
    static constexpr const char* PARAM_8 = "af_param_8";
    static constexpr const char* PARAM_9 = "af_param_9";
    static constexpr const char* PARAM_10 = "af_param_10";
    static constexpr const char* TOTAL_CLEAR_COUNT = "af_total_clear_count";
    // From here on the values start with "ad_" and the constants' names leave that prefix out:
    // TYPE is "ad_type".
    static constexpr const char* TYPE = "ad_type";
    static constexpr const char* NETWORK = "ad_network";
    static constexpr const char* ZONE = "ad_zone";
    static constexpr const char* STATUS = "ad_status";
    static constexpr const char* DELAY = "ad_delay";

    // Pairs a constant's name with its value, such as "LEVEL" with "af_level". Both are views and
    // own nothing, so the text behind them must live as long as the entry; string literals do.
    struct Entry {
        std::string_view name, value;
    };
    // Every constant by its name, in declaration order.
    static const std::array<Entry, 71>& All();
};
